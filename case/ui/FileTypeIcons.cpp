/*
 * Names and draws directory entries by their kind. The constructor picks one table of names by the
 * session's language and fetches two icons; after that icon and type only read those members and
 * copy from them. type asks QFileInfo first and falls back to stat for what is neither a folder
 * nor a regular file.
 */
#include "case/ui/FileTypeIcons.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "case/ui/FileListing.h"
#include "platform/paint/QtPath.h"
#include "platform/paint/QtText.h"

namespace kavrel {

namespace {

// The values follow the member order of TypeNames. The third begins with a space because type
// appends it directly to the suffix: "tax" becomes "tax File".
FileTypeIconProvider::TypeNames EnglishNames() {
  return {
      QStringLiteral("Folder"),       QStringLiteral("File"),   QStringLiteral(" File"),
      QStringLiteral("FIFO"),         QStringLiteral("Socket"), QStringLiteral("Character Device"),
      QStringLiteral("Block Device"), QStringLiteral("Link"),   false};
}

FileTypeIconProvider::TypeNames JapaneseNames() {
  return {FromCp932("\x83\x74\x83\x48\x83\x8b\x83\x5f\x81\x5b"),  // フォルダー
          FromCp932("\x83\x74\x83\x40\x83\x43\x83\x8b"),          // ファイル
          FromCp932("\x20\x83\x74\x83\x40\x83\x43\x83\x8b"),      // " ファイル"
          QStringLiteral("FIFO"),
          FromCp932("\x83\x5c\x83\x50\x83\x62\x83\x67"),  // ソケット
          FromCp932("\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b"
                    "\x83\x66\x83\x6f\x83\x43\x83\x58"),  // キャラクターデバイス
          FromCp932("\x83\x75\x83\x8d\x83\x62\x83\x4e"
                    "\x83\x66\x83\x6f\x83\x43\x83\x58"),  // ブロックデバイス
          FromCp932("\x83\x8a\x83\x93\x83\x4e"),          // リンク
          true};
}

}  // namespace

FileTypeIconProvider* FileTypeIconProvider::Shared() {
  static FileTypeIconProvider* const provider = new FileTypeIconProvider;
  return provider;
}

FileTypeIconProvider::FileTypeIconProvider()
    : folder_icon_(QFileIconProvider::icon(Folder)),
      file_icon_(QFileIconProvider::icon(File)),
      names_(ListsInJapanese() ? JapaneseNames() : EnglishNames()) {}

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const {
  return info.isDir() ? folder_icon_ : file_icon_;
}

QString FileTypeIconProvider::type(const QFileInfo& info) const {
  // isDir and isFile follow symbolic links, so a link to a folder is named as a folder and "Link"
  // is left for the end.
  if (info.isDir()) return names_.Folder;
  if (info.isFile()) {
    // Only the part after the last dot: "a.tar.gz" gives "gz".
    const QString suffix = info.suffix();
    if (suffix.isEmpty()) return names_.File;
    return (names_.Japanese ? suffix.toUpper() : suffix) + names_.AfterSuffix;
  }
  struct stat status {};
  // stat follows links too, so a link to a socket is named as a socket. Any failure of the call
  // ends as "Link".
  if (::stat(PathBytes(info.absoluteFilePath()).c_str(), &status) != 0)
    return names_.Link;  // to nothing
  if (S_ISFIFO(status.st_mode)) return names_.Fifo;
  if (S_ISSOCK(status.st_mode)) return names_.Socket;
  if (S_ISCHR(status.st_mode)) return names_.CharacterDevice;
  if (S_ISBLK(status.st_mode)) return names_.BlockDevice;
  return names_.Link;
}

}  // namespace kavrel
