// CP932 texts to and from Qt's strings.
#include <gtest/gtest.h>

#include <QString>

#include <string>

#include "platform/paint/QtText.h"
#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

TEST(QtText, DecodesAndEncodesTheProgramsTexts) {
  const char caption[] = "\x91\x8a\x91\xb1\x90\xc5\x8a\x7a";  // 相続税額
  EXPECT_EQ(FromCp932(caption), QString::fromUtf8("相続税額"));
  EXPECT_EQ(ToCp932(QString::fromUtf8("相続税額")), std::string(caption));
  // Half-width katakana take one byte each: four characters, four bytes.
  EXPECT_EQ(ToCp932(QString::fromUtf8("ﾌｧｲﾙ")), std::string("\xcc\xa7\xb2\xd9"));
}

TEST(QtText, UndecodableBytesShowAsReplacementsAndTheRestIsKept) {
  // The undecodable pair 85 40 becomes a single U+FFFD, and decoding resumes at the dot.
  EXPECT_EQ(FromCp932("C:\\\x85\x40.tax"), QString::fromUtf8("C:\\\uFFFD.tax"));
  // The literal is split because "\02" would be read as one octal escape. The explicit length 3
  // carries the text past its NUL.
  EXPECT_EQ(FromCp932(std::string_view("1\0"
                                       "2",
                                       3)),
            QString(QChar(u'1')) + QChar(0) + u'2');
}

TEST(QtText, AsciiBytesDecodeAsTheConverterDecodesThem) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  const std::string converted = Cp932ToUtf8(ascii);
  // Equal sizes mean that no ASCII byte grew into a longer sequence.
  ASSERT_EQ(converted.size(), ascii.size());
  EXPECT_EQ(FromCp932(ascii),
            QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size())));
}

TEST(QtText, TextsWithoutACp932FormAreRefused) {
  EXPECT_FALSE(ToCp932(QString::fromUtf8("한")).has_value());
  EXPECT_FALSE(ToCp932(QString(QChar(0xD800))).has_value());  // a lone surrogate
  // One character without a CP932 form refuses the whole text, even though the "a" has one.
  EXPECT_FALSE(ToCp932(QString::fromUtf8("a\U0001F600")).has_value());
  // Empty text is a success holding an empty string, not a refusal.
  EXPECT_EQ(ToCp932(QString()), std::string());
}

}  // namespace
}  // namespace kavrel
