// The command line of kavrel: what each argument list asks for, what reaches
// Qt, the file's bytes, and the usage errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace kavrel {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "kavrel");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

struct Row {
  std::vector<std::string> Arguments;
  Action Want;
  std::string CaseFile;
  std::vector<std::string> Qt;  // after the program name
  std::string Error;
};

TEST(CommandLine, ReadsEachArgumentListAsAUserMeansIt) {
  const Row rows[] = {
      {{}, Action::Run, "", {}, ""},
      {{"case.tax"}, Action::Run, "case.tax", {}, ""},
      {{"-h"}, Action::Help, "", {}, ""},
      {{"--help"}, Action::Help, "", {}, ""},
      {{"--version"}, Action::Version, "", {}, ""},
      // Help and version win over what follows, even over a wrong argument.
      {{"a.tax", "b.tax", "--help"}, Action::Help, "", {}, ""},
      {{"--version", "--bogus"}, Action::Version, "", {}, ""},
      // "--" ends the options: a file may look like an option, or like Qt's.
      {{"--", "-h"}, Action::Run, "-h", {}, ""},
      {{"--", "-platform"}, Action::Run, "-platform", {}, ""},
      {{"-"}, Action::Run, "-", {}, ""},
      // Qt's options go to Qt with their values, and only they do.
      {{"-platform", "offscreen", "c.tax"}, Action::Run, "c.tax", {"-platform", "offscreen"}, ""},
      {{"c.tax", "-session", "1a2b", "-reverse", "-style=fusion"},
       Action::Run,
       "c.tax",
       {"-session", "1a2b", "-reverse", "-style=fusion"},
       ""},
      // The file's bytes as given: not UTF-8, spaces, no folding.
      {{"/tmp/\x91\x8A \x91\xB1.TAX"}, Action::Run, "/tmp/\x91\x8A \x91\xB1.TAX", {}, ""},
      // Usage errors.
      {{"a.tax", "b.tax"}, Action::UsageError, "", {}, "one case file at most; got 2"},
      {{"--", "a.tax", "--"}, Action::UsageError, "", {}, "one case file at most; got 2"},
      {{"-x"}, Action::UsageError, "", {}, "unknown option -x"},
      {{"--open=a.tax"}, Action::UsageError, "", {}, "unknown option --open"},
      {{"-help"}, Action::UsageError, "", {}, "unknown option -help"},
      {{"-platform"}, Action::UsageError, "", {}, "option -platform needs a value"},
      {{"-reverse=1"}, Action::UsageError, "", {}, "option -reverse takes no value"},
      {{""}, Action::UsageError, "", {}, "an empty file name"},
  };
  for (const Row& row : rows) {
    std::string name;
    for (const std::string& argument : row.Arguments) name += "[" + argument + "]";
    const CommandLine line = Parse(row.Arguments);
    EXPECT_EQ(line.Asked, row.Want) << name;
    EXPECT_EQ(line.CaseFile, row.CaseFile) << name;
    EXPECT_EQ(line.Error, row.Error) << name;
    if (row.Want == Action::Run) {
      std::vector<std::string> qt = row.Qt;
      qt.insert(qt.begin(), "kavrel");
      EXPECT_EQ(line.QtArguments, qt) << name;
    }
  }
}

TEST(CommandLine, TextsNameTheProgramTheScheduleAndTheWayOut) {
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind("Usage: kavrel [OPTION]... [--] [FILE]\n", 0), 0u) << help;
  EXPECT_NE(help.find("deaths in 1992 and 1993"), std::string::npos) << help;
  EXPECT_NE(help.find("thousands of yen"), std::string::npos) << help;
  EXPECT_NE(help.find("not tax advice"), std::string::npos) << help;
  EXPECT_EQ(VersionText(), "kavrel (Kavrel) " KAVREL_VERSION "\n");
  EXPECT_EQ(UsageErrorText("unknown option -x"),
            "kavrel: unknown option -x\nTry 'kavrel --help'.\n");
  EXPECT_EQ(UsageErrorText("unknown option --x\x1B[31m\n\x7F"),
            "kavrel: unknown option --x\\x1B[31m\\x0A\\x7F\nTry 'kavrel --help'.\n");
}

}  // namespace
}  // namespace kavrel
