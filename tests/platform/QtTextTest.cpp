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
  EXPECT_EQ(ToCp932(QString::fromUtf8("ﾌｧｲﾙ")), std::string("\xcc\xa7\xb2\xd9"));
}

TEST(QtText, UndecodableBytesShowAsReplacementsAndTheRestIsKept) {
  EXPECT_EQ(FromCp932("C:\\\x85\x40.tax"), QString::fromUtf8("C:\\\uFFFD.tax"));
  EXPECT_EQ(FromCp932(std::string_view("1\0"
                                       "2",
                                       3)),
            QString(QChar(u'1')) + QChar(0) + u'2');
}

TEST(QtText, AsciiBytesDecodeAsTheConverterDecodesThem) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  const std::string converted = Cp932ToUtf8(ascii);
  ASSERT_EQ(converted.size(), ascii.size());
  EXPECT_EQ(FromCp932(ascii),
            QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size())));
}

TEST(QtText, TextsWithoutACp932FormAreRefused) {
  EXPECT_FALSE(ToCp932(QString::fromUtf8("한")).has_value());
  EXPECT_FALSE(ToCp932(QString(QChar(0xD800))).has_value());  // a lone surrogate
  EXPECT_FALSE(ToCp932(QString::fromUtf8("a\U0001F600")).has_value());
  EXPECT_EQ(ToCp932(QString()), std::string());
}

TEST(QtText, APathShowsAsTextWithoutLineBreaksOrLostBytes) {
  const struct {
    std::string Path;
    const char* Shown;  // UTF-8
  } rows[] = {
      {"/home/u/case1.tax", "/home/u/case1.tax"},
      {"/tmp/\xe7\x9b\xb8\xe7\xb6\x9a.tax", "/tmp/相続.tax"},
      {"sj\x91\x8a.tax", "sj\uFFFD\uFFFD.tax"},  // Shift-JIS: not the file system's UTF-8
      {"a\nb\r\tc.tax", "a\uFFFDb\uFFFD\uFFFDc.tax"},
      {std::string("x\0y", 3), "x\uFFFDy"},  // never cut at a NUL
      {"p\xc2\x85q\xe2\x80\xa8r\xe2\x80\xa9s\x7f", "p\uFFFDq\uFFFDr\uFFFDs\uFFFD"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PathForDisplay(row.Path), QString::fromUtf8(row.Shown)) << row.Path;
  }
}

TEST(QtText, ANameFromTheDialogBecomesTheBytesOfItsFile) {
  EXPECT_EQ(PathBytes(QString::fromUtf8("/tmp/相続 税.tax")),
            "/tmp/\xe7\x9b\xb8\xe7\xb6\x9a \xe7\xa8\x8e.tax");
  EXPECT_EQ(PathBytes(QString()), "");
  // Text that was shown decodes back to the same bytes where it was UTF-8.
  const std::string utf8 = "/home/u/Ünïcödé €.tax";
  EXPECT_EQ(PathBytes(PathForDisplay(utf8)), utf8);
}

}  // namespace
}  // namespace kavrel
