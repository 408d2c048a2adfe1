/*
 * Sorts the arguments in one pass from left to right into Qt's list, the file list or an immediate
 * answer. A fixed table tells which options Qt knows and whether the next argument belongs to
 * them. Help, version and option errors return from inside the loop, so the first one met decides;
 * the files are counted only after it. The text functions build strings and print nothing.
 */
#include "app/CommandLine.h"

#include <array>
#include <string_view>

#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

struct QtOption {
  std::string_view Name;
  // Decides whether the parser also consumes the following argument; wrongly false, it would turn
  // an option's value into the case file.
  bool TakesValue;
};

// The options that Qt's application objects and the X11 platform read.
constexpr std::array<QtOption, 19> kQtOptions{{
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
    {"-name", true},
    {"-title", true},
    {"-visual", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-nograb", false},
    {"-dograb", false},
}};

// The match is exact, so the caller strips any "=value" first. The result points into the constant
// table and stays valid.
const QtOption* FindQtOption(std::string_view name) {
  for (const QtOption& option : kQtOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

CommandLine Failure(std::string error) {
  CommandLine line;
  line.Asked = CommandLine::Action::UsageError;
  line.Error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Falls back to a fixed name, so that the list has a program name even when argc is 0.
  line.QtArguments.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "kavrel");
  std::vector<std::string> files;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The size test lets "-" and an empty argument through as files; the empty one is refused
    // after the loop.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      line.Asked = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.Asked = CommandLine::Action::Version;
      return line;
    }
    // Without "=", find gives npos and the name is the whole argument, so equal sizes below mean
    // that no value was attached. "-style=fusion" gives "-style", 6 characters against 13.
    const std::string_view name = argument.substr(0, argument.find('='));
    const QtOption* option = FindQtOption(name);
    if (option == nullptr) return Failure(Fill(Tr("unknown option %s"), {name}));
    if (name.size() != argument.size() && !option->TakesValue)
      return Failure(Fill(Tr("option %s takes no value"), {name}));
    line.QtArguments.emplace_back(argument);
    if (option->TakesValue && name.size() == argument.size()) {
      if (i + 1 >= argc) return Failure(Fill(Tr("option %s needs a value"), {name}));
      // The value is taken unread, even when it looks like an option: "-title --help" passes both
      // on and shows no help.
      line.QtArguments.emplace_back(argv[++i]);
    }
  }
  // Judged after the loop, so that a --help behind two files still shows the help.
  if (files.size() > 1)
    return Failure(Fill(Tr("one case file at most; got %s"), {std::to_string(files.size())}));
  if (files.size() == 1) {
    if (files[0].empty()) return Failure(Tr("an empty file name"));
    line.CaseFile = files[0];
  }
  return line;
}

std::string HelpText() {
  return Tr(
      "Usage: kavrel [OPTION]... [--] [FILE]\n"
      "\n"
      "Simulates the Japanese inheritance tax of one estate by the schedule for\n"
      "deaths in 1992 and 1993: from whether a spouse survives, the number of\n"
      "children and the acquired property (in thousands of yen) it computes the\n"
      "tax and shows it as a table and a graph. A simulation, not tax advice.\n"
      "\n"
      "FILE, a case file (*.tax), is opened at start as File Open opens it.\n"
      "\n"
      "  -h, --help     show this help and exit\n"
      "      --version  show the version and exit\n"
      "  --             end the options: what follows is the file\n"
      "\n"
      "Qt's own options (-platform NAME, -display DISPLAY, -session ID, -style NAME,\n"
      "...) are passed on to Qt.\n"
      "\n"
      "Exit status: 0 after a normal close; 1 when no display can be opened;\n"
      "2 for wrong usage.\n"
      "See kavrel(1) and kavrel-calc(1).\n");
}

std::string VersionText() { return "kavrel (Kavrel) " KAVREL_VERSION "\n"; }

std::string UsageErrorText(const std::string& error) {
  // Only the error is escaped; escaping the whole text would also change its own line feeds.
  return "kavrel: " + EscapedControls(error) + "\n" + Tr("Try 'kavrel --help'.\n");
}

}  // namespace kavrel
