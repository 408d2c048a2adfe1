// Icons and type names for the file dialogs' listings, from a file's kind
// alone (its stat), never from its content: reading a FIFO, a device or a
// /proc file to guess its type could block the program for good. The names
// are in the listing's language (FileListing.h).
#pragma once

#include <QFileIconProvider>
#include <QIcon>

namespace kavrel {

class FileTypeIconProvider : public QFileIconProvider {
 public:
  // The program's one provider, made on first use (a QApplication must
  // exist). It is never destroyed: a dialog's listing thread may still ask
  // it while the dialog goes away.
  static FileTypeIconProvider* Shared();

  using QFileIconProvider::icon;
  // A folder's icon for a folder, a file's icon for anything else.
  QIcon icon(const QFileInfo& info) const override;
  // "Folder"; "File", or "tax File" after the suffix; "FIFO", "Socket",
  // "Character Device", "Block Device" or "Link" for what is neither. In
  // Japanese フォルダー, ファイル or "TAX ファイル" (the suffix in upper
  // case), FIFO, ソケット, キャラクターデバイス, ブロックデバイス, リンク.
  QString type(const QFileInfo& info) const override;
  // Whether the names are Japanese.
  bool InJapanese() const { return names_.Japanese; }

  // The names of one language, made once, then only copied: the listing
  // asks from its own thread.
  struct TypeNames {
    QString Folder;
    QString File;
    QString AfterSuffix;
    QString Fifo;
    QString Socket;
    QString CharacterDevice;
    QString BlockDevice;
    QString Link;
    bool Japanese;  // the suffix in upper case
  };

 private:
  // The language is the process's first provider's, ListsInJapanese then.
  FileTypeIconProvider();

  // Made once, then only copied: the listing asks from its own thread.
  QIcon folder_icon_;
  QIcon file_icon_;
  TypeNames names_;
};

}  // namespace kavrel
