// The command line of kavrel, read before any window or Qt application
// exists, so that --help, --version and usage errors need no display.
#pragma once

#include <string>
#include <vector>

namespace kavrel {

struct CommandLine {
  enum class Action {
    Run,         // open the window (with CaseFile, when one was given)
    Help,        // print HelpText() and exit 0
    Version,     // print VersionText() and exit 0
    UsageError,  // print Error and the hint to --help, exit 2
  };
  Action Asked = Action::Run;
  // The case file to open at start, the argument's bytes exactly as given;
  // empty when none was given.
  std::string CaseFile;
  // The program name, then Qt's own options (-platform NAME, -session ID,
  // ...) with their values, in their order: what the Qt application is to
  // see. Nothing else reaches Qt, so a file named like one of its options is
  // never taken for it.
  std::vector<std::string> QtArguments;
  std::string Error;  // for UsageError: one line, without the program name
};

// Reads argv (argv[0] the program name) in order: "-h" or "--help" asks for
// the help and "--version" for the version, whatever follows; Qt's options
// are passed on; "--" ends the options; any other argument that starts with
// "-" (but "-" itself) is an unknown option; every other argument is a file.
// More than one file, or an empty name, is a usage error unless the help or
// the version was asked for.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts of --help and --version, each ending with a line feed.
std::string HelpText();
std::string VersionText();

// A usage error's text for standard error: "kavrel: ERROR" (its control
// bytes escaped as \xHH, since it echoes an argument) and the hint.
std::string UsageErrorText(const std::string& error);

}  // namespace kavrel
