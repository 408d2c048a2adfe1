/*
 * Converts path bytes to displayable text and Qt file names to bytes, both through QFile's name
 * encoding.
 */
#include "platform/paint/QtPath.h"

#include <QByteArray>
#include <QFile>

namespace kavrel {

QString PathForDisplay(std::string_view path) {
  QString text = QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
  for (QChar& c : text) {
    // A tab is Other_Control, U+2028 is Separator_Line; each is replaced one for one.
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      c = QChar::ReplacementCharacter;
  }
  return text;
}

std::string PathBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace kavrel
