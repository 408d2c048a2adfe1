#include "calc/CalcOptions.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kavrel {
namespace {

std::vector<CalcOption>& Registry() {
  static std::vector<CalcOption> options;
  return options;
}

const CalcOption* FindOption(std::string_view name) {
  for (const CalcOption& option : Registry())
    if (name == option.Name) return &option;
  return nullptr;
}

std::string ApplyHelp(CalcRun& run, const char*) {
  run.Help = true;
  return {};
}

std::string ApplyBatch(CalcRun& run, const char*) {
  run.Batch = true;
  return {};
}

const CalcOptionRegistration kHelp{{"--help", nullptr, "show this help and exit", &ApplyHelp}};
const CalcOptionRegistration kBatch{
    {"--batch", nullptr,
     "read cases from standard input, one a line, and answer each with one line", &ApplyBatch}};

}  // namespace

void RegisterCalcOption(const CalcOption& option) { Registry().push_back(option); }

std::vector<CalcOption> CalcOptionTable() {
  std::vector<CalcOption> options = Registry();
  std::sort(options.begin(), options.end(), [](const CalcOption& a, const CalcOption& b) {
    return std::strcmp(a.Name, b.Name) < 0;
  });
  return options;
}

std::string ParseCalcArguments(int argc, const char* const* argv, CalcRun& run) {
  bool options_ended = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_ended || !argument.starts_with("--")) {
      run.Texts.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name(argument.substr(0, equals));
    const CalcOption* option = FindOption(name);
    if (option == nullptr) return "unknown option " + name;
    std::string value;
    const char* value_text = nullptr;
    if (option->Argument == nullptr) {
      if (equals != std::string_view::npos) return "option " + name + " takes no value";
    } else if (equals != std::string_view::npos) {
      value = std::string(argument.substr(equals + 1));
      value_text = value.c_str();
    } else if (i + 1 < argc) {
      value_text = argv[++i];
    } else {
      return "option " + name + " needs " + option->Argument;
    }
    std::string error = option->Apply(run, value_text);
    if (!error.empty()) return error;
  }
  return {};
}

std::string CalcUsage() {
  std::string usage =
      "Usage: kavrel-calc [OPTION]... [--] SPOUSE CHILDREN PROPERTY\n"
      "       kavrel-calc --batch < CASES\n"
      "\n"
      "Computes the inheritance tax of one estate and prints the ten rows of the result\n"
      "table, amounts in thousands of yen.\n"
      "\n"
      "  SPOUSE    1 if a spouse survives, 0 if not (at most 1 byte)\n"
      "  CHILDREN  the number of children, 0 to 10 (at most 2 bytes)\n"
      "  PROPERTY  the value of the acquired property in thousands of yen,\n"
      "            1 to 9999999 (at most 7 bytes)\n"
      "\n"
      "The texts are taken as typed, converted from UTF-8 to code page 932 (the byte\n"
      "limits count those bytes) and checked as the input dialog checks them; a text\n"
      "is read as its leading number, so \" 5\" is 5 and \"12ab\" is 12.\n"
      "An argument that starts with \"--\" is an option; \"--\" ends the options.\n"
      "\n"
      "With --batch each input line holds the three texts separated by white space;\n"
      "each output line holds the ten result texts in table order separated by single\n"
      "spaces, or \"error: \" and the message for a line that cannot be computed.\n"
      "\n"
      "Options:\n";
  for (const CalcOption& option : CalcOptionTable()) {
    std::string left = std::string("  ") + option.Name;
    if (option.Argument != nullptr) left += std::string(" ") + option.Argument;
    if (left.size() < 16) left.resize(16, ' ');
    usage += left + " " + option.Help + "\n";
  }
  usage +=
      "\n"
      "Exit status: 0 on success; 2 for an invalid case, a failing line of --batch,\n"
      "wrong usage or a failed output.\n";
  return usage;
}

}  // namespace kavrel
