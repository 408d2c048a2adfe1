/*
 * Rewrites one column of a file listing: the sizes of files come out in Japanese wording, while
 * every other cell and role passes through the identity proxy unchanged. The language test stands
 * apart from the model, which formats sizes without asking it, so the choice of language is made
 * before the model is put in.
 */
#include "case/ui/FileListing.h"

#include <array>
#include <cmath>

#include <QFileSystemModel>
#include <QLocale>

#include "platform/paint/QtText.h"

namespace kavrel {

namespace {

// The file system model's column of sizes.
constexpr int kSizeColumn = 1;

}  // namespace

bool ListsInJapanese() {
  const QStringList languages = QLocale().uiLanguages();
  return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
}

QString JapaneseSize(qint64 bytes) {
  if (bytes < 1024) {
    return QString::number(bytes) + FromCp932("\x20\x83\x6f\x83\x43\x83\x67");  // " バイト"
  }
  static constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  // Tenths of the unit, rounded: the figure shown.
  double tenths = std::round(value / 1024.0 * 10.0);
  // Tested on the rounded tenths, not on the value: 1048570 bytes is 1023.99 KB, rounds to 10240
  // tenths and moves on to 1.0 MB, so "1024.0 KB" never shows.
  while (tenths >= 10240.0 && unit + 1 < kUnits.size()) {
    value /= 1024.0;
    ++unit;
    tenths = std::round(value / 1024.0 * 10.0);
  }
  return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QVariant FileListingModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DisplayRole && index.column() == kSizeColumn) {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    const QModelIndex source = mapToSource(index);
    // Folders, and a source model of another class, keep the proxied text.
    if (files != nullptr && source.isValid() && !files->isDir(source))
      return JapaneseSize(files->size(source));
  }
  return QIdentityProxyModel::data(index, role);
}

}  // namespace kavrel
