// The formats kavrel-calc prints its answers in (--format): the terminal's
// text, and tab-separated, comma-separated and JSON lines for programs.
#pragma once

#include <string>
#include <string_view>

#include "tax/ResultSlots.h"

namespace kavrel {

enum class OutputFormat { kText, kTsv, kCsv, kJson };

// The answer to one case for the output: the three input texts as given (a
// line that does not hold three has none), and the results or the message
// why there are none.
struct CaseRow {
  const std::string_view* Texts = nullptr;  // spouse, children, property; or nullptr
  const ResultSlots* Results = nullptr;     // nullptr for an error
  std::string_view Error;                   // UTF-8; empty when Results is set
};

// Appends what precedes the rows: for TSV and CSV the header row of the keys
// (spouse, children, property, the ten result keys, error); nothing for text
// and JSON.
void AppendHeader(OutputFormat format, std::string& out);

// Appends one row, ended by a line feed:
//  - text: the ten result texts separated by single spaces, or "error: " and
//    the message;
//  - JSON: one object with the input texts under "spouse", "children" and
//    "property" (when the line held three), then the ten result texts under
//    their keys or the message under "error"; all values strings;
//  - CSV (RFC 4180 quoting, line feed line ends) and TSV: the fourteen
//    columns of the header, empty where a row has nothing (the result
//    columns of an error, the error column of a result). TSV writes a tab,
//    line feed, carriage return and backslash inside a value as \t, \n, \r
//    and \\.
// Input texts and messages are carried as UTF-8, ill-formed bytes as U+FFFD.
void AppendRow(OutputFormat format, const CaseRow& row, std::string& out);

}  // namespace kavrel
