// kavrel-calc --pdf: the result's page through the picture program and the
// checked writer, dated by SOURCE_DATE_EPOCH when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunProgram;
using test::TempFolder;
using test::WriteBytes;

// SOURCE_DATE_EPOCH for the programs this test starts, while it lives.
class SourceDate {
 public:
  // Started programs inherit the environment, so the variable must be set before RunProgram. A
  // null value removes it, so that one inherited from the build does not date the page.
  explicit SourceDate(const char* value) {
    if (value != nullptr)
      ::setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      ::unsetenv("SOURCE_DATE_EPOCH");
  }
  // Afterwards the variable is unset, whatever it held before the object was made.
  ~SourceDate() { ::unsetenv("SOURCE_DATE_EPOCH"); }
  // A copy that ended first would unset the variable while the original still lives.
  SourceDate(const SourceDate&) = delete;
  SourceDate& operator=(const SourceDate&) = delete;
};

// The last argument sends the extracted text to standard output, where RunProgram collects it.
std::string PdfText(const std::string& path) {
  return RunProgram("/usr/bin/pdftotext", {"-enc", "UTF-8", path, "-"}).Out;
}

TEST(CalcPdf, ThePageIsWrittenWholeAndTheSameForTheSameSourceDate) {
  const TempFolder folder;
  const std::string path = folder.File("page.pdf");
  const SourceDate date("1798243200");  // 2026-12-26 00:00 UTC
  const auto run = RunProgram(KAVREL_CALC_PATH, {"--pdf", path, "1", "2", "100000"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("1294"), std::string::npos) << "the table still goes to the terminal";
  const std::string pdf = ReadBytes(path);
  // The header at the start and the end marker together show that the page was not cut short.
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  const std::string text = PdfText(path);
  for (const char* expected : {"作成日: 2026年12月26日", "取得財産の価額: 100000千円", "1294"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  // The same bytes again, on standard output alone.
  const auto out = RunProgram(KAVREL_CALC_PATH, {"--pdf", "-", "1", "2", "100000"});
  ASSERT_EQ(out.Status, 0) << out.Err;
  // Byte equality means that nothing but the arguments and the source date, such as the current
  // time, leaves a trace in the file.
  EXPECT_EQ(out.Out, pdf);
}

TEST(CalcPdf, WithoutASourceDateThePageIsDatedToday) {
  const TempFolder folder;
  const SourceDate date(nullptr);
  const std::string path = folder.File("today.pdf");
  ASSERT_EQ(RunProgram(KAVREL_CALC_PATH, {"--pdf", path, "0", "1", "5000"}).Status, 0);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  // tm_year counts from 1900, so 126 gives 2026. Only the year is compared, so a midnight between
  // the run and this reading matters only at the turn of the year.
  const std::string year = std::to_string(today.tm_year + 1900) + "年";
  EXPECT_NE(PdfText(path).find("作成日: " + year), std::string::npos) << PdfText(path);
}

TEST(CalcPdf, FailuresEndWithStatusTwoAndLeaveWhatWasThere) {
  const TempFolder folder;
  const std::string kept = folder.File("kept.pdf");
  WriteBytes(kept, "an older page");
  // Writing to the file is refused from here on, while ReadBytes can still check its contents.
  fs::permissions(kept, fs::perms::owner_read);
  struct Failure {
    const char* Name;
    const char* SourceDateEpoch;
    std::vector<std::string> Arguments;
    // Only a part of the error text, searched for in the standard error output.
    const char* Message;
  };
  const Failure failures[] = {
      {"no such folder",
       nullptr,
       {"--pdf", folder.File("none/page.pdf"), "1", "2", "100000"},
       "cannot write"},
      {"a read-only file", nullptr, {"--pdf", kept, "1", "2", "100000"}, "cannot write"},
      {"a source date that is no number",
       "soon",
       {"--pdf", kept, "1", "2", "100000"},
       "SOURCE_DATE_EPOCH"},
      {"two PDFs to standard output",
       nullptr,
       {"--pdf", "-", "--pdf", "-", "1", "2", "3"},
       "--pdf -"},
      {"a PDF and a picture to standard output",
       nullptr,
       {"--png", "-", "--pdf", "-", "1", "2", "3"},
       "do not combine"},
      {"with --batch", nullptr, {"--batch", "--pdf", kept}, "--batch"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.Name);
    // Made anew for each row and destroyed at its end, so the invalid date of one row does not
    // reach the next.
    const SourceDate date(failure.SourceDateEpoch);
    const auto run = RunProgram(KAVREL_CALC_PATH, failure.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(failure.Message), std::string::npos) << run.Err;
    // Checked after every row, also those that name no file, so a failure that damaged the older
    // page is traced to its row.
    EXPECT_EQ(ReadBytes(kept), "an older page");
  }
  // The failed write must not create the missing folder on its way.
  EXPECT_FALSE(fs::exists(folder.File("none")));
}

}  // namespace
}  // namespace kavrel
