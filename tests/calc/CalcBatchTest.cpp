// kavrel-calc --batch: one answer line for each input line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>

#include "tax/CaseComputation.h"
#include "tests/support/RunProgram.h"

namespace kavrel {
namespace {

using test::ProgramResult;
using test::RunProgram;
using test::RunProgramOn;

ProgramResult Batch(const std::string& input) {
  return RunProgram(KAVREL_CALC_PATH, {"--batch"}, input);
}

TEST(CalcBatch, AnswersEveryLineAndGoesOnAfterErrors) {
  const ProgramResult result = Batch(
      "1 2 100000\n"
      "0 5 8402025\r\n"  // a carriage return is white space
      "2 2 100000\n"
      "\t1  1   3097245 \n"
      "1 2\n"
      "\n"  // a blank line is passed over
      "1 2 3 4\n"
      "1 ２２ 5\n"
      "1 10 1");  // the last line without a line feed
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out,
            "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n"
            "8402025 95500 8306525 0 0 1661305 1029363 5146817 0 5146817\n"
            "error: the spouse must be 1 (survives) or 0\n"
            "3097245 67000 3030245 1515122 927036 1515122 927036 1854071 927036 927036\n"
            "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 2\n"
            "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 4\n"
            "error: the children text \"２２\" is 4 bytes in code page 932; its field holds 2 "
            "bytes\n"
            "1 152500 0 0 0 0 0 0 0 0\n");
}

// In Japanese the messages are the input dialog's own.
TEST(CalcBatch, EachRuleGivesItsMessage) {
  const std::string input = "1 11 5\n1 2 0\n1 2 -5\n9 0 5\n";
  const ProgramResult japanese =
      RunProgram("/usr/bin/env", {"LANGUAGE=ja", KAVREL_CALC_PATH, "--batch"}, input);
  EXPECT_EQ(japanese.Status, 2);
  EXPECT_EQ(
      japanese.Out,
      "error: 子供の人数\nerror: 取得財産の価額\nerror: 取得財産の価額\nerror: 配偶者の有無\n");
  EXPECT_EQ(Batch(input).Out,
            "error: the number of children must be 0 to 10\n"
            "error: the acquired property must be 1 to 9999999 (thousands of yen)\n"
            "error: the acquired property must be 1 to 9999999 (thousands of yen)\n"
            "error: the spouse must be 1 (survives) or 0\n");
}

TEST(CalcBatch, AllLinesComputedExitsZero) {
  EXPECT_EQ(Batch("").Status, 0);
  EXPECT_EQ(Batch("").Out, "");
  const ProgramResult result = Batch("0 0 48000\n1 0 100000\n");
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out,
            "48000 48000 0 0 0 0 0 0 0 0\n"
            "100000 57500 42500 21250 3200 0 0 3200 1600 1600\n");
}

// Plain digits take a shorter way through the program than other texts;
// every spelling of a case must give the same answer.
TEST(CalcBatch, EverySpellingOfACaseGivesItsAnswer) {
  const ProgramResult result =
      Batch("1 2 100000\n1 +2 100000\n1 02 0100000\n1 2x 100000\n 1\t2\v100000\f\n1 +2 1e5x\n");
  const std::string typical = "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n";
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out, typical + typical + typical + typical + typical +
                            "1 76500 0 0 0 0 0 0 0 0\n");  // "1e5x" reads as 1
}

// The line limit counts the bytes before the line feed; a longer line is
// answered once, however far it runs past the read buffer, and the next line
// is answered as usual.
TEST(CalcBatch, LinesLongerThanTheLimitAreAnsweredAndPassedOver) {
  const std::string at_limit = "1 2" + std::string(4096 - 9, ' ') + "100000";
  ASSERT_EQ(at_limit.size(), 4096u);
  const std::string too_long = "error: the line is longer than 4096 bytes\n";
  const std::string typical = "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n";
  const struct {
    const char* Name;
    std::string Input;
    std::string Out;
    int Status;
  } cases[] = {
      {"at the limit", at_limit + "\n", typical, 0},
      {"one byte over", at_limit + " \n1 2 100000\n", too_long + typical, 2},
      {"across read buffers", std::string(3 << 20, '7') + "\n1 2 100000\n", too_long + typical, 2},
      {"last, without a line feed", "1 2 100000\n" + std::string(5000, 'x'), typical + too_long, 2},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Batch(c.Input);
    EXPECT_EQ(result.Status, c.Status) << c.Name;
    EXPECT_EQ(result.Out, c.Out) << c.Name;
  }
}

// Input with a NUL byte is no text: its line gets the one error and nothing
// after it is read, so that an endless stream of them ends.
TEST(CalcBatch, NulByteEndsTheInput) {
  const ProgramResult result = Batch(std::string("1 2 100000\n1 2\0 3\n1 2 100000\n", 28));
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out,
            "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n"
            "error: the input holds a NUL byte, so it is not text; nothing after it is read\n");
  // A line too long before its NUL byte has its one error, that it is too long.
  const ProgramResult too_long =
      Batch(std::string(5000, '1') + std::string("\0\n1 2 100000\n", 14));
  EXPECT_EQ(too_long.Status, 2);
  EXPECT_EQ(too_long.Out, "error: the line is longer than 4096 bytes\n");
}

// A read that fails in the middle of a line ends the batch with its message;
// the part of the line read before it is no case and gets no answer.
TEST(CalcBatch, AFailedReadAnswersNoPartOfALine) {
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const std::string sent = "1 2 100000\n1 2 100";
  ASSERT_EQ(write(pipe_ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  // Once the bytes sent are read, with the writing end still open, the next
  // read fails (EAGAIN) instead of waiting.
  ASSERT_EQ(fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK), 0);
  const ProgramResult result = RunProgramOn(pipe_ends[0], KAVREL_CALC_PATH, {"--batch"});
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n");
  EXPECT_EQ(result.Err, "kavrel-calc: cannot read the cases from standard input\n");
}

// Under an address-space limit far below the input's size the batch ends
// with its error, not by a signal: an endless line of NUL bytes, and a long
// line of text followed by a case.
TEST(CalcBatch, EndlessInputRunsInConstantMemory) {
#if defined(KAVREL_SANITIZE)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
#endif
  const struct {
    const char* Input;
    const char* Out;
  } cases[] = {
      {"< /dev/zero",
       "error: the input holds a NUL byte, so it is not text; nothing after it is read\n"},
      {"< <(head -c 200000000 /dev/zero | tr '\\0' 7; printf '\\n1 0 100000\\n')",
       "error: the line is longer than 4096 bytes\n"
       "100000 57500 42500 21250 3200 0 0 3200 1600 1600\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunProgram(
        "/bin/bash",
        {"-c", std::string("ulimit -v 32768 && exec \"$0\" --batch ") + c.Input, KAVREL_CALC_PATH});
    EXPECT_EQ(result.Status, 2) << c.Input << ": " << result.Err;
    EXPECT_EQ(result.Out, c.Out) << c.Input;
  }
}

// A text quoted in a message shows control bytes, backslashes and quotes
// escaped, so that an answer can never be more than one line nor move a
// terminal's cursor.
TEST(CalcBatch, EchoedTextsHaveTheirControlBytesEscaped) {
  const ProgramResult result = Batch(
      "1 \x1b[2J 5\n1 2 \"\\\x7f\x01"
      "abcd\n");
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out,
            "error: the children text \"\\x1B[2J\" is 4 bytes in code page 932; its field holds 2 "
            "bytes\n"
            "error: the property text \"\\\"\\\\\\x7F\\x01abcd\" is 8 bytes in code page 932; its "
            "field holds 7 bytes\n");
}

// Enough lines that input and output cross the program's buffers; every
// answer must be the computation's own texts.
TEST(CalcBatch, ManyLinesMatchTheComputation) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> spouse(0, 1), children(0, 10), property(1, 9999999);
  std::string input, expected;
  for (int i = 0; i < 150000; ++i) {
    const std::string s = std::to_string(spouse(random)), c = std::to_string(children(random)),
                      p = std::to_string(property(random));
    input += s + " " + c + " " + p + "\n";
    const ResultSlots slots = ComputeResultSlots(s.c_str(), c.c_str(), p.c_str());
    for (int j = 0; j < ResultSlots::kCount; ++j) {
      expected += slots.ResultText[j];
      expected += j + 1 < ResultSlots::kCount ? ' ' : '\n';
    }
  }
  const ProgramResult result = Batch(input);
  EXPECT_EQ(result.Status, 0);
  ASSERT_EQ(result.Out.size(), expected.size());
  EXPECT_TRUE(result.Out == expected);
}

}  // namespace
}  // namespace kavrel
