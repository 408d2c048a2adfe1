#include "platform/paint/QtText.h"

#include <QByteArray>

#include <algorithm>

#include "platform/text/Cp932.h"

namespace kavrel {

QString FromCp932(std::string_view cp932) {
  // Below 0x80, CP932 is ASCII: such a text needs no converter.
  if (std::all_of(cp932.begin(), cp932.end(),
                  [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
    return QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()));
  const std::string utf8 = Cp932ToUtf8(cp932);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp932(const QString& text) {
  // A lone surrogate has no UTF-8 form (Qt would write a replacement), so
  // such a string has no CP932 form either.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      return std::nullopt;
    }
  }
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace kavrel
