// The file dialogs' listing in the user's language. Qt's catalogue has no
// Japanese for the type names (the program's own) nor for the sizes, so a
// Japanese session gets the program's: フォルダー, "TAX ファイル",
// "12 バイト", "1.2 KB", "3.4 MB". Any other session keeps Qt's English.
#pragma once

#include <QIdentityProxyModel>
#include <QString>

namespace kavrel {

// Whether the listing speaks Japanese: the first of the user's UI languages
// (QLocale's, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as Qt reads them;
// the default locale's own language once one is set) is Japanese.
bool ListsInJapanese();

// A size as a Japanese listing shows it: below 1024 bytes the count and
// バイト; above, in KB, MB, GB, TB, PB or EB of 1024 of the unit below, with
// one decimal, rounded to nearest, in the largest unit that keeps the
// figure below 1024 ("1.2 KB"; 1048575 bytes is "1.0 MB").
QString JapaneseSize(qint64 bytes);

// Over a Japanese dialog's file system model: the size column of a file
// reads JapaneseSize; the rest is the model's own.
class FileListingModel : public QIdentityProxyModel {
  Q_OBJECT
 public:
  explicit FileListingModel(QObject* parent) : QIdentityProxyModel(parent) {}

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace kavrel
