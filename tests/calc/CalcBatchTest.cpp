// kavrel-calc --batch: one answer line for each input line.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "tax/CaseComputation.h"
#include "tests/support/RunProgram.h"

namespace kavrel {
namespace {

using test::ProgramResult;
using test::RunProgram;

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
      "\n"
      "1 2 3 4\n"
      "1 ２２ 5\n"
      "1 10 1");  // the last line without a line feed
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out,
            "100000 76500 23500 11750 1412 5875 588 2588 1294 1294\n"
            "8402025 95500 8306525 0 0 1661305 1029363 5146817 0 5146817\n"
            "error: 配偶者の有無\n"
            "3097245 67000 3030245 1515122 927036 1515122 927036 1854071 927036 927036\n"
            "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 2\n"
            "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 0\n"
            "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 4\n"
            "error: the children text \"２２\" is 4 bytes in code page 932; its field holds 2 "
            "bytes\n"
            "1 152500 0 0 0 0 0 0 0 0\n");
}

TEST(CalcBatch, EachRuleGivesItsMessage) {
  const ProgramResult result = Batch("1 11 5\n1 2 0\n1 2 -5\n9 0 5\n");
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(
      result.Out,
      "error: 子供の人数\nerror: 取得財産の価額\nerror: 取得財産の価額\nerror: 配偶者の有無\n");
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
