// The shared helpers whose logic could be wrong: the case filler's cut, the
// check of a case's texts, the temporary folder's mode and removal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"

namespace kavrel::test {
namespace {

namespace fs = std::filesystem;

// Takes the raw bytes, NULs included, so a comparison also sees anything left behind a text's end.
std::string Block(const TaxCase& tax_case) {
  return std::string(reinterpret_cast<const char*>(&tax_case), sizeof tax_case);
}

// `text` followed by NULs to `size` bytes.
std::string Padded(const std::string& text, std::size_t size) {
  // `text` must not be longer than `size`: the unsigned difference would wrap around to a huge
  // length.
  return text + std::string(size - text.size(), '\0');
}

// The fields take 2, 3 and 8 bytes, the last of each kept for a NUL. So the 8 characters of
// "+9999999" lose one and are stored as "+999999", and a two-byte character in the first field is
// cut after its first byte.
TEST(MakeCase, CutsEachTextToItsFieldAndZeroesTheRest) {
  const struct {
    const char *Spouse, *Children, *Property;
    const char* Stored[3];
  } cases[] = {
      {"1", "2", "100000", {"1", "2", "100000"}},
      {"", "", "", {"", "", ""}},
      {"10", "123", "+9999999", {"1", "12", "+999999"}},
      {"\x82\xA0", "ab", "1234567", {"\x82", "ab", "1234567"}},  // bytes, not characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Block(MakeCase(c.Spouse, c.Children, c.Property)),
              Padded(c.Stored[0], 2) + Padded(c.Stored[1], 3) + Padded(c.Stored[2], 8))
        << c.Property;
  }
}

// The near misses differ by one character more or less, so a check that compared only a prefix
// would be caught.
TEST(HasTexts, FailsOnAnyFieldAndReadsAFieldWithoutItsNulToItsEnd) {
  const TaxCase tax_case = MakeCase("1", "2", "100000");
  EXPECT_TRUE(HasTexts(tax_case, "1", "2", "100000"));
  EXPECT_FALSE(HasTexts(tax_case, "0", "2", "100000"));
  EXPECT_FALSE(HasTexts(tax_case, "1", "20", "100000"));
  EXPECT_FALSE(HasTexts(tax_case, "1", "2", "10000"));
  EXPECT_FALSE(HasTexts(tax_case, "1", "2", "1000000"));

  TaxCase full{};
  // Fills all 13 bytes with letters, leaving no NUL anywhere. Each text must then stop at its
  // field's end: 2, 3 and 8 letters, not running on into the next field.
  std::memcpy(&full, "ABCDEFGHIJKLM", sizeof full);
  EXPECT_TRUE(HasTexts(full, "AB", "CDE", "FGHIJKLM"));
}

TEST(TempFolder, OwnerOnlyOrOpenToEveryone) {
  const TempFolder own;
  const TempFolder shared(TempFolder::Access::Everyone);
  // The mask leaves only the nine permission bits, so a set-group-id or sticky bit does not
  // matter.
  EXPECT_EQ(fs::status(own.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(shared.Path()).permissions() & fs::perms::all, fs::perms::all);
  EXPECT_NE(own.Path(), shared.Path());
  EXPECT_TRUE(own.Entries().empty());
}

TEST(TempFolder, RemovesEverythingEvenBehindALockedFolder) {
  fs::path kept;
  {
    // The inner scope runs the destructor before the last check; `kept` is a copy of the path that
    // outlives the folder.
    const TempFolder folder;
    kept = folder.Path();
    WriteBytes(folder.File("b.tax"), "1\n");
    fs::create_directory(folder.Path() / "a");
    WriteBytes(folder.File("a/case.tax"), "1\n2\n3\n");
    // Without write permission on "a", a user other than root cannot delete the file inside it, so
    // removal works only if the destructor restores the mode first.
    fs::permissions(folder.Path() / "a", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a", "b.tax"}));
    EXPECT_EQ(ReadBytes(folder.File("a/case.tax")), "1\n2\n3\n");
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(Files, MissingFilesAndFoldersThrow) {
  const TempFolder folder;
  EXPECT_THROW(ReadBytes(folder.File("missing")), std::runtime_error);
  EXPECT_THROW(WriteBytes(folder.File("missing/case.tax"), "1"), std::runtime_error);
  // The explicit length carries the NUL through; from the bare literal the string would end after
  // "1".
  WriteBytes(folder.File("case.tax"), std::string("1\0\n", 3));
  EXPECT_EQ(ReadBytes(folder.File("case.tax")), std::string("1\0\n", 3));
}

}  // namespace
}  // namespace kavrel::test
