// Qt's strings in tests: a UTF-8 literal as a QString, and readable failure
// messages for them.
#pragma once

#include <ostream>
#include <string>

#include <QString>

namespace kavrel::test {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace kavrel::test

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
