#include "case/ui/FileTypeIcons.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "platform/paint/QtText.h"

namespace kavrel {

FileTypeIconProvider* FileTypeIconProvider::Shared() {
  static FileTypeIconProvider* const provider = new FileTypeIconProvider;
  return provider;
}

FileTypeIconProvider::FileTypeIconProvider()
    : folder_icon_(QFileIconProvider::icon(Folder)), file_icon_(QFileIconProvider::icon(File)) {}

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const {
  return info.isDir() ? folder_icon_ : file_icon_;
}

QString FileTypeIconProvider::type(const QFileInfo& info) const {
  if (info.isDir()) return QStringLiteral("Folder");
  if (info.isFile()) {
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
  }
  struct stat status {};
  if (::stat(PathBytes(info.absoluteFilePath()).c_str(), &status) != 0)
    return QStringLiteral("Link");  // to nothing
  if (S_ISFIFO(status.st_mode)) return QStringLiteral("FIFO");
  if (S_ISSOCK(status.st_mode)) return QStringLiteral("Socket");
  if (S_ISCHR(status.st_mode)) return QStringLiteral("Character Device");
  if (S_ISBLK(status.st_mode)) return QStringLiteral("Block Device");
  return QStringLiteral("Link");
}

}  // namespace kavrel
