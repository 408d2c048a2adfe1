/*
 * Keeps a table of command-line options, reads a command line against it and builds the help text
 * from it. Options join through registration objects whose constructors run during static
 * initialisation, and each carries a function that records its effect in the CalcRun. Parsing
 * walks the arguments once from left to right, hands an option to its function and gathers the
 * rest as texts of the case; the first message that is not empty stops it. How many texts there
 * are, and whether options go together, is not judged here.
 */
#include "calc/CalcOptions.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "calc/Batch.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

// The vector is local to the function so that it is built on first use. Registration objects in
// other source files may be constructed before the statics of this one, in an order the language
// leaves open, and a vector at namespace scope could then be appended to before it exists.
std::vector<CalcOption>& Registry() {
  static std::vector<CalcOption> options;
  return options;
}

// Compares whole names, so "--form" does not find "--format"; of two options with one name the
// first registered is found. The pointer leads into the registry's vector and dangles once a later
// registration makes the vector grow.
const CalcOption* FindOption(std::string_view name) {
  for (const CalcOption& option : Registry())
    if (name == option.Name) return &option;
  return nullptr;
}

// The null test has to come first: an option without a short form holds nullptr there, and
// comparing a string_view with a null pointer is undefined.
const CalcOption* FindShortOption(std::string_view name) {
  for (const CalcOption& option : Registry())
    if (option.Short != nullptr && name == option.Short) return &option;
  return nullptr;
}

// A flag's function leaves its argument unnamed because the parser passes nullptr for it.
std::string ApplyHelp(CalcRun& run, const char*) {
  run.Help = true;
  return {};
}

std::string ApplyVersion(CalcRun& run, const char*) {
  run.Version = true;
  return {};
}

std::string ApplyBatch(CalcRun& run, const char*) {
  run.Batch = true;
  return {};
}

// The help is stored untranslated and goes through Tr when CalcUsage prints it. The fifth member
// is the short form; a registration that leaves it out gets nullptr.
const CalcOptionRegistration kHelp{
    {"--help", nullptr, KAVREL_TR_NOOP("show this help and exit"), &ApplyHelp, "-h"}};
const CalcOptionRegistration kVersion{
    {"--version", nullptr, KAVREL_TR_NOOP("show the version and exit"), &ApplyVersion}};
const CalcOptionRegistration kBatch{
    {"--batch", nullptr, KAVREL_TR_NOOP("answer the cases of standard input, line by line"),
     &ApplyBatch}};

}  // namespace

// Copies the struct but not its strings, so the name, help and argument pointers must stay valid
// as long as the table is used, as string literals do.
void RegisterCalcOption(const CalcOption& option) { Registry().push_back(option); }

// Sorts a copy, as the registration order across source files is not fixed and the help should not
// depend on it. Comparison is by bytes: "--header" comes before "--help" because "a" is less than
// "l".
std::vector<CalcOption> CalcOptionTable() {
  std::vector<CalcOption> options = Registry();
  std::sort(options.begin(), options.end(), [](const CalcOption& a, const CalcOption& b) {
    return std::strcmp(a.Name, b.Name) < 0;
  });
  return options;
}

// Index 0 is already an argument, not the program name. For "--format=csv 1 -1 -- --x" the format
// is set and the texts become "1", "-1" and "--x". After an error, `run` keeps what the earlier
// arguments recorded.
std::string ParseCalcArguments(int argc, const char* const* argv, CalcRun& run) {
  bool options_ended = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_ended) {
      // Short forms are looked up before the test for "--", which would otherwise file "-h" as a
      // text. Apply gets nullptr here, so a short form suits only an option without an argument.
      if (const CalcOption* flag = FindShortOption(argument)) {
        std::string error = flag->Apply(run, nullptr);
        if (!error.empty()) return error;
        continue;
      }
    }
    // Once the options have ended even a second "--" is a text, which is why this test comes
    // before the one for "--".
    if (options_ended || !argument.starts_with("--")) {
      run.Texts.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // The first equals sign splits, so "--png=a=b" has the value "a=b". Without one, find gives
    // npos and substr takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string name(argument.substr(0, equals));
    const CalcOption* option = FindOption(name);
    // The unknown name is the user's own bytes and is escaped; the later messages can quote `name`
    // as it is, since it equals a name in the table.
    if (option == nullptr) return Fill(Tr("unknown option %s"), {EscapedEcho(name)});
    // Declared outside the branches because value_text may point into it and must stay valid until
    // Apply has returned.
    std::string value;
    const char* value_text = nullptr;
    if (option->Argument == nullptr) {
      // Tests for the sign, not for a value, so "--help=" is refused as well.
      if (equals != std::string_view::npos) return Fill(Tr("option %s takes no value"), {name});
    } else if (equals != std::string_view::npos) {
      // "--format=" passes an empty string, not nullptr, and leaves it to the option's function to
      // refuse it.
      value = std::string(argument.substr(equals + 1));
      value_text = value.c_str();
    } else if (i + 1 < argc) {
      // The next argument is the value whatever it looks like: in "--format --batch" the format is
      // "--batch". Advancing `i` keeps the loop from reading it again.
      value_text = argv[++i];
    } else {
      return Fill(Tr("option %s needs %s"), {name, option->Argument});
    }
    std::string error = option->Apply(run, value_text);
    if (!error.empty()) return error;
  }
  return {};
}

std::string CalcUsage() {
  // Paragraphs, each translated whole.
  const char* const paragraphs[] = {
      KAVREL_TR_NOOP("Usage: kavrel-calc [OPTION]... [--] SPOUSE CHILDREN PROPERTY\n"
                     "       kavrel-calc --batch [--format=FORMAT] < CASES"),
      KAVREL_TR_NOOP(
          "Computes the inheritance tax of one estate and prints the ten rows of the result\n"
          "table, amounts in thousands of yen. The results follow the rate schedule and\n"
          "deductions of the Japanese inheritance tax for deaths in 1992 and 1993, not\n"
          "today's law; they are a simulation, not tax advice."),
      KAVREL_TR_NOOP(
          "The model's assumptions: the heirs are the spouse and the children only; each\n"
          "heir takes exactly the statutory share (with a spouse, one half; the children\n"
          "share the rest equally), so the spouse's reduction is half of the total tax\n"
          "(the law's reduction for what the spouse actually takes, up to the larger of\n"
          "the statutory share and 80 million yen, never enters); amounts are in\n"
          "thousands of yen without the law's truncations (shares to 1,000 yen, taxes to\n"
          "100 yen); no other deduction or credit (minors, disability, life insurance,\n"
          "small residential land). The schedule itself is the published one for\n"
          "1992-93: thirteen brackets from 10%% to 70%%, a basic deduction of 48 million\n"
          "yen plus 9.5 million per heir."),
      KAVREL_TR_NOOP("  SPOUSE    1 if a spouse survives, 0 if not (at most 1 byte)\n"
                     "  CHILDREN  the number of children, 0 to 10 (at most 2 bytes)\n"
                     "  PROPERTY  the value of the acquired property in thousands of yen,\n"
                     "            1 to 9999999 (at most 7 bytes)"),
      KAVREL_TR_NOOP(
          "The texts are taken as typed, converted from UTF-8 to code page 932 (the byte\n"
          "limits count those bytes) and checked as the input dialog checks them; a text\n"
          "is read as its leading number, so \" 5\" is 5, \"12ab\" is 12 and \"100,000\" is 100.\n"
          "An argument that starts with \"--\" is an option; \"--\" ends the options."),
      KAVREL_TR_NOOP(
          "With --batch each input line holds the three texts separated by white space,\n"
          "or by commas (a line that holds a comma: RFC 4180 fields, white space around a\n"
          "field no part of it); blank lines and a header line (the keys or labels below)\n"
          "are passed over. Each output line holds the ten result texts in table order\n"
          "separated by single spaces, or \"error: \" and the message for a line that\n"
          "cannot be computed. A line longer than %s bytes is answered with an error and\n"
          "skipped; a NUL byte ends the input with an error, as such input is not text."),
      KAVREL_TR_NOOP(
          "--format=json prints one JSON object a line: the input texts as strings under\n"
          "\"spouse\", \"children\" and \"property\", then the ten amounts as integers under\n"
          "\"taxable_price\", \"basic_deduction\", \"taxable_estate\", \"spouse_share\",\n"
          "\"spouse_tax\", \"child_share\", \"child_tax\", \"total_tax\", \"spouse_reduction\" "
          "and\n"
          "\"net_tax\", or the message under \"error\" and its code under \"error_code\".\n"
          "--format=csv (RFC 4180, LF line ends) and --format=tsv print a header row of\n"
          "those keys, \"error\" and \"error_code\" (with --header=labels the table's\n"
          "Japanese labels), then one row a case; a line that cannot be computed gives a\n"
          "row with empty result columns and the message and code in the last two. CSV\n"
          "quotes a field with a comma, double quote or control byte; TSV writes a tab,\n"
          "line feed, carriage return and backslash in a value as \\t, \\n, \\r and \\\\.\n"
          "--encoding=utf-8-bom starts them with a byte-order mark, --encoding=cp932\n"
          "writes code page 932 (a character it lacks as \"?\"). Undecodable input bytes\n"
          "are shown as U+FFFD. For one case these formats print the same rows: the\n"
          "header and its row. The error codes are empty_field, invalid_spouse,\n"
          "invalid_children, invalid_property, text_too_long, text_not_cp932,\n"
          "text_has_nul, wrong_field_count, unclosed_quote, line_too_long and\n"
          "input_not_text; see kavrel-calc(1)."),
      KAVREL_TR_NOOP(
          "--png FILE replaces only a regular file, and leaves the old file when it cannot\n"
          "write the whole picture; it may be given more than once. With --png - the\n"
          "picture goes to standard output instead of the table (a file named \"-\" is\n"
          "written with --png ./-)."),
  };
  std::string usage;
  // Each paragraph goes through Fill, also those without a %s, so a percent sign meant as such is
  // doubled in their text. The limit comes from the constant, so the help follows a change of it.
  for (const char* paragraph : paragraphs)
    usage += Fill(Tr(paragraph), {std::to_string(kBatchLineLimit)}) + "\n\n";
  usage += Tr("Options:\n");
  for (const CalcOption& option : CalcOptionTable()) {
    // "  -h, " is six characters wide, as is the blank that stands in for it, so the long names
    // line up.
    std::string left =
        option.Short != nullptr ? std::string("  ") + option.Short + ", " : std::string("      ");
    left += option.Name;
    if (option.Argument != nullptr) left += std::string(" ") + option.Argument;
    // The help at column 23, after a long option on a line of its own.
    left.resize(std::max<std::size_t>(left.size(), 22), ' ');
    // "      --format FORMAT" has 21 characters and is padded by one; "      --encoding ENCODING"
    // has 25, so its help moves to the next line behind 22 spaces. The space added below separates
    // the two in either case.
    if (left.size() > 22) left += "\n" + std::string(22, ' ');
    usage += left + " " + Tr(option.Help) + "\n";
  }
  usage += "\n";
  usage +=
      Tr("Exit status: 0 on success; 2 for an invalid case, a failing line of --batch,\n"
         "wrong usage or a failed output.\n"
         "");
  return usage;
}

}  // namespace kavrel
