// Paths between their bytes and Qt's strings.
#include <gtest/gtest.h>

#include <QString>

#include <string>

#include "platform/paint/QtPath.h"

namespace kavrel {
namespace {

TEST(QtPath, APathShowsAsTextWithoutLineBreaksOrLostBytes) {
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

TEST(QtPath, ANameFromTheDialogBecomesTheBytesOfItsFile) {
  EXPECT_EQ(PathBytes(QString::fromUtf8("/tmp/相続 税.tax")),
            "/tmp/\xe7\x9b\xb8\xe7\xb6\x9a \xe7\xa8\x8e.tax");
  EXPECT_EQ(PathBytes(QString()), "");
  // Text that was shown decodes back to the same bytes where it was UTF-8.
  const std::string utf8 = "/home/u/Ünïcödé €.tax";
  EXPECT_EQ(PathBytes(PathForDisplay(utf8)), utf8);
}

}  // namespace
}  // namespace kavrel
