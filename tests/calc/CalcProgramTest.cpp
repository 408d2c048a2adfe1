// kavrel-calc on one case: the table, the messages of the input dialog's
// rules, the byte limits of the fields, the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Cp932.h"
#include "tests/support/RunProgram.h"

namespace kavrel {
namespace {

using test::ProgramResult;
using test::RunProgram;

ProgramResult Calc(const std::vector<std::string>& arguments) {
  return RunProgram(KAVREL_CALC_PATH, arguments);
}

// The printed figures hang together: 100000 less 76500 leaves 23500, half of which (11750) goes to
// the spouse and the other half to two children at 5875 each. The taxes 1412 + 2 × 588 make 2588,
// and the spouse's relief of 1294 leaves 1294 to pay.
TEST(CalcProgram, TypicalCasePrintsTheTable) {
  const ProgramResult result = Calc({"1", "2", "100000"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  // The whole output is compared, so the padding of each row and the empty line before the last
  // one are fixed too.
  EXPECT_EQ(result.Out,
            "課税価格          100000 千円\n"
            "基礎控除           76500 千円\n"
            "課税遺産総額       23500 千円\n"
            "配偶者相続額       11750 千円\n"
            "上記算出税額        1412 千円\n"
            "子供１人相続額      5875 千円\n"
            "上記算出税額         588 千円\n"
            "算出税額合計        2588 千円\n"
            "配偶者税額軽減      1294 千円\n"
            "\n"
            "差し引き納税額      1294 千円\n");
}

TEST(CalcProgram, SevenDigitValuesFillTheColumn) {
  const ProgramResult result = Calc({"1", "3", "9999999"});
  EXPECT_EQ(result.Status, 0);
  // Nine spaces stand here where the six-digit case has ten, so the right edge of the column does
  // not move when a value takes its seventh digit.
  EXPECT_NE(result.Out.find("課税価格         9999999 千円\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("差し引き納税額   3202800 千円\n"), std::string::npos) << result.Out;
}

// In Japanese the messages are the input dialog's own.
TEST(CalcProgram, InvalidCasesExitWithTheDialogsMessage) {
  // Each row gives the texts and the one message expected in either language. The third row has
  // two faults, spouse 2 and 11 children, and expects only the spouse's message, which fixes the
  // order of the checks. The full-width number in the last row fits the property field's seven
  // bytes, so it gets past the length check and is refused by the range rule, as 0 is.
  const struct {
    std::vector<std::string> Texts;
    const char* Japanese;
    const char* English;
  } cases[] = {
      {{"", "2", "100000"}, "全ての項目を入力してください", "every field must be filled in"},
      {{" ", "2", "100000"}, "全ての項目を入力してください", "every field must be filled in"},
      {{"2", "11", "100000"}, "配偶者の有無", "the spouse must be 1 (survives) or 0"},
      {{"1", "11", "100000"}, "子供の人数", "the number of children must be 0 to 10"},
      // "-1" is a text, not an option
      {{"1", "-1", "100000"}, "子供の人数", "the number of children must be 0 to 10"},
      {{"1", "2", "0"},
       "取得財産の価額",
       "the acquired property must be 1 to 9999999 (thousands of yen)"},
      // six bytes that are no digits
      {{"1", "2", "１２３"},
       "取得財産の価額",
       "the acquired property must be 1 to 9999999 (thousands of yen)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> japanese = {"LANGUAGE=ja", KAVREL_CALC_PATH};
    japanese.insert(japanese.end(), c.Texts.begin(), c.Texts.end());
    // A refused case prints no part of the table, whichever language its message is in.
    for (const ProgramResult& result : {RunProgram("/usr/bin/env", japanese), Calc(c.Texts)}) {
      EXPECT_EQ(result.Status, 2) << c.English;
      EXPECT_EQ(result.Out, "") << c.English;
    }
    // Standard error is compared whole: one line, without the usage hint that wrong options get.
    EXPECT_EQ(RunProgram("/usr/bin/env", japanese).Err,
              std::string("kavrel-calc: 入力エラー: ") + c.Japanese + "\n");
    EXPECT_EQ(Calc(c.Texts).Err, std::string("kavrel-calc: input error: ") + c.English + "\n");
  }
}

// Both typed texts fill their fields exactly, " 2" with two bytes and "+100000" with seven, so the
// leading space and the sign count towards the limit but do not change the number read.
TEST(CalcProgram, TextsAreTakenAsTypedAndReadByTheirLeadingNumber) {
  const ProgramResult typed = Calc({"1", " 2", "+100000"});
  EXPECT_EQ(typed.Status, 0) << typed.Err;
  EXPECT_EQ(typed.Out, Calc({"1", "2", "100000"}).Out);
  // A full-width digit is no digit: the children text "２" is 0 children.
  EXPECT_EQ(Calc({"1", "２", "100000"}).Out, Calc({"1", "0", "100000"}).Out);
}

// The byte limits count code page 932 bytes: a double-byte character takes
// two of them.
TEST(CalcProgram, TextsLongerThanTheirFieldAreRefused) {
  // The fields hold 1, 2 and 7 bytes. The full-width rows are refused for their bytes, not their
  // characters: "１２３45" is five characters but 3 × 2 + 2 = 8 bytes.
  const struct {
    std::vector<std::string> Texts;
    const char* Field;
  } cases[] = {
      {{"10", "2", "100000"}, "spouse"},    {{"１", "2", "100000"}, "spouse"},
      {{"1", "100", "100000"}, "children"}, {{"1", "２２", "100000"}, "children"},
      {{"1", "2", "12345678"}, "property"}, {{"1", "2", "１２３45"}, "property"},
      {{"1", "2", "😀"}, "property"},  // no code in code page 932
  };
  for (const auto& c : cases) {
    const ProgramResult result = Calc(c.Texts);
    EXPECT_EQ(result.Status, 2) << c.Texts[0] << " " << c.Texts[1] << " " << c.Texts[2];
    EXPECT_EQ(result.Out, "");
    // Only the start of the message is compared, because the reason that follows need not be the
    // same for a text that is too long and for one that cannot be converted.
    EXPECT_TRUE(result.Err.starts_with(std::string("kavrel-calc: the ") + c.Field + " text"))
        << result.Err;
  }
  // Seven digits are the longest property text that passes; the eight of "12345678" above do not.
  EXPECT_EQ(Calc({"1", "2", "1234567"}).Status, 0);
}

TEST(CalcProgram, HelpVersionAndWrongUsage) {
  const ProgramResult help = Calc({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(Calc({"-h"}).Out, help.Out);
  // The option is recognised between texts as well, and help then wins over reading the case.
  EXPECT_EQ(Calc({"1", "-h", "3"}).Out, help.Out);
  EXPECT_TRUE(help.Out.starts_with("Usage: kavrel-calc")) << help.Out;
  for (const char* named : {"--batch", "--format", "--png", "--version", "deaths in 1992 and 1993",
                            "thousands of yen", "a simulation, not tax advice"})
    EXPECT_NE(help.Out.find(named), std::string::npos) << named;

  const ProgramResult version = Calc({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "kavrel-calc (Kavrel) " KAVREL_VERSION "\n");
  EXPECT_EQ(version.Err, "");

  // The rows cover too few and too many texts, an unknown option, a batch run given a text or a
  // picture, a value where none is taken, and a format that is unknown or absent. The last row has
  // a complete case, so its refusal comes from the two --png options alone.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"1", "2"},
                                             {"1", "2", "3", "4"},
                                             {"--nope"},
                                             {"--batch", "1"},
                                             {"--help=1"},
                                             {"--format=xml", "1", "2", "3"},
                                             {"--format"},
                                             {"--batch", "--png", "x.png"},
                                             {"--png", "-", "--png=-", "1", "2", "100000"}}) {
    const ProgramResult result = Calc(arguments);
    EXPECT_EQ(result.Status, 2) << arguments.size();
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("Try 'kavrel-calc --help'."), std::string::npos) << result.Err;
  }
  // After "--" a text may start with dashes; "--" reads as 0 children.
  EXPECT_EQ(Calc({"--", "1", "--", "100000"}).Out, Calc({"1", "0", "100000"}).Out);
}

// Every mode reports a failed write of standard output.
TEST(CalcProgram, FailedWritesEndWithStatusTwoAndAMessage) {
  // Each string is pasted into the shell command, which splits it into words. Writes to /dev/full
  // fail as on a full disk. The batch run reads an empty input, so it must write something even
  // without a case, or there would be no failed write to report.
  for (const char* arguments :
       {"--help", "--version", "1 2 100000", "--format=json 1 2 100000", "--batch --format=csv"}) {
    // The calculator's path arrives as $0, and exec puts the calculator in the shell's place, so
    // the status checked is its own.
    const ProgramResult result = RunProgram(
        "/bin/bash", {"-c", std::string("exec \"$0\" ") + arguments + " > /dev/full < /dev/null",
                      KAVREL_CALC_PATH});
    EXPECT_EQ(result.Status, 2) << arguments;
    EXPECT_TRUE(result.Err.starts_with("kavrel-calc: cannot write"))
        << arguments << ": " << result.Err;
  }
}

// The texts and arguments quoted in a message have their control bytes
// escaped (and a backslash doubled, so that an escape cannot be typed).
TEST(CalcProgram, EchoedTextsAreEscaped) {
  // The third row types a backslash followed by x1B as plain characters; the doubled backslash in
  // its message tells it apart from the real escape byte in the second row.
  const struct {
    std::vector<std::string> Arguments;
    const char* Message;
  } cases[] = {
      {{"1\n", "2", "100000"},
       "the spouse text \"1\\x0A\" is 2 bytes in code page 932; its field holds 1 byte"},
      {{"--bad\x1B]0;T\a"}, "unknown option --bad\\x1B]0;T\\x07"},
      {{"--x\\x1B"}, "unknown option --x\\\\x1B"},
      {{"--format=\x1B[2J", "1", "2", "3"}, "unknown format \"\\x1B[2J\" (text, tsv, csv or json)"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Calc(c.Arguments);
    EXPECT_EQ(result.Status, 2) << c.Message;
    EXPECT_TRUE(result.Err.starts_with(std::string("kavrel-calc: ") + c.Message + "\n"))
        << result.Err;
  }
}

// The calculator passes ASCII texts on without the converter, which is right
// only because code page 932 keeps every ASCII byte.
TEST(CalcProgram, CodePage932KeepsAsciiBytes) {
  // Zero is left out because a program argument ends at its first zero byte and so cannot contain
  // one.
  for (int byte = 1; byte < 0x80; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp932(text), text) << byte;
  }
}

}  // namespace
}  // namespace kavrel
