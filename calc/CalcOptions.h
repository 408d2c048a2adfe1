// The options of kavrel-calc: a table that each option joins from its own
// source file, and the parsing of the command line against it.
//
// To add an option, define in a new file of this folder
//   static const CalcOptionRegistration kRegistration{{"--name", "ARG", "help", &Apply}};
// where Apply records in the CalcRun what the option asks for.
#pragma once

#include <string>
#include <vector>

#include "calc/CalcRun.h"

namespace kavrel {

struct CalcOption {
  const char* Name;      // with its dashes: "--batch"
  const char* Argument;  // nullptr for a flag, else its name in the help ("FILE")
  const char* Help;      // one line
  // Records the option in the run; `argument` is nullptr for a flag. Returns
  // an empty string, or the message why the option cannot be taken.
  std::string (*Apply)(CalcRun& run, const char* argument);
  const char* Short = nullptr;  // a one-letter form for a flag ("-h"), or nullptr
};

// Adds an option to the table; meant for static registration objects.
void RegisterCalcOption(const CalcOption& option);

struct CalcOptionRegistration {
  explicit CalcOptionRegistration(const CalcOption& option) { RegisterCalcOption(option); }
};

// The options in the order of their names.
std::vector<CalcOption> CalcOptionTable();

// Parses the arguments after the program name into `run`. An argument that
// starts with "--" is an option ("--name VALUE" or "--name=VALUE" for one
// that takes an argument), and so is the short form of a flag ("-h"); "--"
// alone ends the options; every other argument is a text of the case, so
// "-1" is a text. Returns an empty string, or the message of the first wrong
// argument, which quotes what it echoes with its control bytes escaped.
std::string ParseCalcArguments(int argc, const char* const* argv, CalcRun& run);

// The text of --help, listing the options of the table.
std::string CalcUsage();

}  // namespace kavrel
