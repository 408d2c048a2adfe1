// The local file of a dropped URI list: exactly one local file URI gives its
// path as bytes; anything else gives nothing.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/FileUri.h"

namespace kavrel {
namespace {

// One case: the list as dropped and the path expected from it, where nullopt means that no path
// may come back.
struct Row {
  const char* Name;
  std::string List;
  std::optional<std::string> Path;
};

TEST(FileUri, OneLocalFileGivesItsPathAsBytes) {
  // Escapes must become raw bytes whatever the encoding: %91%8A gives \x91\x8A, which is not valid
  // UTF-8. In the same row a literal space followed by %20 gives two spaces. A %00 is refused,
  // since a C path would end there.
  const Row rows[] = {
      {"plain", "file:///tmp/case1.tax\r\n", "/tmp/case1.tax"},
      {"no line end", "file:///tmp/case1.tax", "/tmp/case1.tax"},
      {"LF only, comment and blank line", "# dropped\n\nfile:///a.tax\n", "/a.tax"},
      {"localhost, scheme in capitals", "FILE://LocalHost/a.tax\r\n", "/a.tax"},
      {"no authority", "file:/a.tax", "/a.tax"},
      {"escapes: space, UTF-8, Shift-JIS, percent", "file:///t/%E3%82%B1 %20%91%8A%25.tax",
       "/t/\xE3\x82\xB1  \x91\x8A%.tax"},
      {"upper- and lower-case hex", "file:///%e3%82%b1", "/\xE3\x82\xB1"},
      {"two URIs", "file:///a.tax\r\nfile:///b.tax\r\n", std::nullopt},
      {"nothing", "", std::nullopt},
      {"only a comment", "# file:///a.tax\r\n", std::nullopt},
      {"another scheme", "https://example.org/a.tax", std::nullopt},
      {"another host", "file://server/a.tax", std::nullopt},
      {"a host only", "file://localhost", std::nullopt},
      {"relative", "file:a.tax", std::nullopt},
      {"a NUL byte", "file:///a%00.tax", std::nullopt},
      {"a cut escape", "file:///a%4", std::nullopt},
      {"a bad escape", "file:///a%zz.tax", std::nullopt},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports each failing row by its Name.
  for (const Row& row : rows) EXPECT_EQ(SingleLocalPath(row.List), row.Path) << row.Name;
}

}  // namespace
}  // namespace kavrel
