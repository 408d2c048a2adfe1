// Reading case files: the token rules, the fields a file leaves alone, and
// the files that are turned away.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "case/CaseFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

using test::HasTexts;
using test::MakeCase;
using test::SameBlock;
using test::TempFolder;
using test::WriteBytes;

// Bytes is a std::string so that a file can contain NULs; the expected texts have none and can be
// plain C strings.
struct ReadableFile {
  const char* Name;
  std::string Bytes;
  const char* Spouse;  // expected texts; the case starts as 9 / 99 / 9999999
  const char* Children;
  const char* Property;
};

// The name alone, so that the tests' names stay the same from build to build.
void PrintTo(const ReadableFile& file, std::ostream* out) { *out << file.Name; }

class ReadableFileTest : public testing::TestWithParam<ReadableFile> {};

TEST_P(ReadableFileTest, ReadsTheFirstThreeTokens) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, GetParam().Bytes);
  // Each field starts with a text that fills it, so a field the file does not reach can be told
  // from one set to empty, and a shorter token must end properly: 3 read over 99 has to give 3,
  // not 39.
  TaxCase tax_case = MakeCase("9", "99", "9999999");

  ASSERT_EQ(ReadCaseFile(path, tax_case), CaseFileRead::Read);
  EXPECT_TRUE(HasTexts(tax_case, GetParam().Spouse, GetParam().Children, GetParam().Property));
}

using namespace std::string_literals;

// The last argument names each test after its row, so the names must be unique and made of
// letters, digits or underscores. Some literals are split in two because a hex escape takes in
// every hex digit that follows: \x1a and 2 written together would be one escape. A file with no
// token at all still counts as read and changes nothing. In InnerBlankSplitsTheProperty the third
// token is 100, and 000 is a fourth that is ignored.
INSTANTIATE_TEST_SUITE_P(
    Variants, ReadableFileTest,
    testing::Values(
        ReadableFile{"LineFeeds", "1\n2\n100000\n", "1", "2", "100000"},
        ReadableFile{"CarriageReturnLineFeed", "1\r\n2\r\n100000\r\n", "1", "2", "100000"},
        ReadableFile{"OneLine", "1 2 100000", "1", "2", "100000"},
        ReadableFile{"TabsAndOtherWhiteSpace", "\t 1\t\v2\f\r100000 \t", "1", "2", "100000"},
        ReadableFile{"WidestTokens", "0\n10\n9999999\n", "0", "10", "9999999"},
        ReadableFile{"OutOfRangeStoredAsRead", "5\n20\n0\n", "5", "20", "0"},
        ReadableFile{"NotNumbers", "x\n-1\n+12e3\n", "x", "-1", "+12e3"},
        ReadableFile{"EndOfFileByteIsATokenByte",
                     "\x1a\n\x1a\x1a\n1\x1a"
                     "2\n",
                     "\x1a", "\x1a\x1a",
                     "1\x1a"
                     "2"},
        // "１" (2 bytes, trail byte 0x50 is ASCII "P") and "千円" (4 bytes).
        ReadableFile{"DoubleByteTokens", "1\n\x82\x50\n\x90\xe7\x89\x7e\n", "1", "\x82\x50",
                     "\x90\xe7\x89\x7e"},
        ReadableFile{"EverythingAfterTheThirdTokenIgnored", "1\n2\n3\n12345678901234\n\0\0\n"s, "1",
                     "2", "3"},
        // A single blank as the spouse line: the tokens move up one field.
        ReadableFile{"BlankLineShiftsTheTokens", "\x20\n2\n5\n", "2", "5", "9999999"},
        ReadableFile{"InnerBlankSplitsTheProperty", "1\n2\n100 000\n", "1", "2", "100"},
        ReadableFile{"OneToken", "0", "0", "99", "9999999"},
        ReadableFile{"TwoTokens", "1\n3\n", "1", "3", "9999999"},
        ReadableFile{"ThreeLineFeeds", "\n\n\n", "9", "99", "9999999"},
        ReadableFile{"Empty", "", "9", "99", "9999999"}),
    [](const testing::TestParamInfo<ReadableFile>& file) { return std::string(file.param.Name); });

struct RefusedFile {
  const char* Name;
  std::string Bytes;
};

void PrintTo(const RefusedFile& file, std::ostream* out) { *out << file.Name; }

class RefusedFileTest : public testing::TestWithParam<RefusedFile> {};

// A refusal is all or nothing. In 1, 2, 12345678 the first two tokens would fit, yet the spouse
// must stay 9 and the children 99, so a reader may not store a token before it has checked the
// later ones.
TEST_P(RefusedFileTest, StoresNothing) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, GetParam().Bytes);
  const TaxCase before = MakeCase("9", "99", "9999999");
  TaxCase tax_case = before;

  EXPECT_EQ(ReadCaseFile(path, tax_case), CaseFileRead::Refused);
  EXPECT_TRUE(SameBlock(tax_case, before));
}

// The long tokens are one byte over what their field holds beside its NUL: 10 has 2 bytes for 1,
// 100 has 3 for 2, and 12345678 has 8 for 7. The double-byte row also comes to 8, 6 digits and 2
// bytes. A NUL is neither white space nor an allowed token byte; the s suffix keeps it, and what
// follows it, in the string.
INSTANTIATE_TEST_SUITE_P(
    Tokens, RefusedFileTest,
    testing::Values(RefusedFile{"SpouseTooLong", "10\n2\n100000\n"},
                    RefusedFile{"ChildrenTooLong", "1\n100\n100000\n"},
                    RefusedFile{"PropertyTooLong", "1\n2\n12345678\n"},
                    RefusedFile{"PropertyTooLongAtTheEnd", "1\n2\n12345678"},
                    // A cut would split the double-byte character.
                    RefusedFile{"DoubleByteCharacterOverTheEdge", "1\n2\n123456\x82\x50\n"},
                    RefusedFile{"NulInsideAToken", "1\n2\x00\n100000\n"s},
                    RefusedFile{"NulAlone", "1\n\x00\n100000\n"s},
                    RefusedFile{"NulBeforeAnything", "\x00"s}),
    [](const testing::TestParamInfo<RefusedFile>& file) { return std::string(file.param.Name); });

// Bytes this process has read through read() and similar calls so far.
long long BytesReadSoFar() {
  // The file consists of lines with a name, a colon and a number, so each pass takes one line, and
  // the colon belongs to the key. If the file cannot be opened the loop does not run and the
  // result is -1.
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

TEST(CaseFileRead, RefusesAHugeFileWithoutReadingItToItsEnd) {
  TempFolder folder;
  const std::string path = folder.File("huge.tax");
  // The third token is 8 << 20 = 8,388,608 digits long, while its field takes 7, so the answer is
  // known after the first few bytes.
  WriteBytes(path, "1\n2\n" + std::string(8 << 20, '7') + "\n");
  TaxCase tax_case = MakeCase("0", "0", "1");

  const long long before = BytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "/proc/self/io is not readable here";
  EXPECT_EQ(ReadCaseFile(path, tax_case), CaseFileRead::Refused);
  // The limit is 1,048,576 bytes, an eighth of the file. That leaves ample room for buffered
  // reading and for the bytes BytesReadSoFar reads itself, but not for a reader that takes in the
  // whole file.
  EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
  EXPECT_TRUE(HasTexts(tax_case, "0", "0", "1"));
}

TEST(CaseFileRead, OnlyARegularFileOpens) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe.tax");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // Watchdog: a reader that waits for the FIFO's writer would hang here.
  alarm(30);
  const TaxCase before = MakeCase("1", "2", "3");
  // The last path has a NUL inside its 9 bytes. Handed on as a C string it would be cut to "case"
  // and name another file, so it must be turned down as a whole.
  for (const std::string& path :
       {folder.File("missing.tax"), folder.Path().string(), fifo, std::string("/dev/null"),
        std::string(""), std::string("case\0.tax", 9)}) {
    TaxCase tax_case = before;
    EXPECT_EQ(ReadCaseFile(path, tax_case), CaseFileRead::CannotOpen) << path;
    EXPECT_TRUE(SameBlock(tax_case, before)) << path;
  }
  // Without this the pending alarm would end the whole test program during some later test.
  alarm(0);
}

TEST(CaseFileRead, AReadErrorIsAFileThatCannotBeOpened) {
  // A regular file whose first read fails with EIO: the process's memory
  // at address 0.
  struct stat status {};
  // The path has to count as a regular file, or it would be turned away by its type and the
  // failing read would not be reached.
  if (stat("/proc/self/mem", &status) != 0 || !S_ISREG(status.st_mode)) {
    GTEST_SKIP() << "no /proc/self/mem to fail a read";
  }
  TaxCase tax_case = MakeCase("1", "2", "3");
  EXPECT_EQ(ReadCaseFile("/proc/self/mem", tax_case), CaseFileRead::CannotOpen);
  EXPECT_TRUE(HasTexts(tax_case, "1", "2", "3"));
}

TEST(CaseFileRead, AFileWithoutReadPermissionCannotBeOpened) {
  TempFolder folder(TempFolder::Access::Everyone);
  const std::string path = folder.File("secret.tax");
  WriteBytes(path, "1\n2\n3\n");
  // Mode 0200 gives nobody read permission, not even the owner, so the test also holds when the
  // child keeps the user it started with.
  ASSERT_EQ(chmod(path.c_str(), 0200), 0);

  // The check is returned as a bool because a failed EXPECT inside the child would be recorded
  // only in the child's copy of the test state.
  const auto outcome = test::RunInChild(test::ChildUser::Unprivileged, 0, [&] {
    TaxCase tax_case = MakeCase("0", "0", "7");
    return ReadCaseFile(path, tax_case) == CaseFileRead::CannotOpen &&
           tax_case.PropertyText == std::string("7");
  });
  if (outcome == test::ChildOutcome::NotPossible) {
    GTEST_SKIP() << "cannot drop root's privileges here, and root reads any file";
  }
  EXPECT_EQ(outcome, test::ChildOutcome::True);
}

}  // namespace
}  // namespace kavrel
