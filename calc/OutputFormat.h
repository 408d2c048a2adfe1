// The formats kavrel-calc prints its answers in (--format): the terminal's
// text, and tab-separated, comma-separated and JSON lines for programs, with
// the encoding (--encoding) and header names (--header) of CSV and TSV.
#pragma once

#include <string>
#include <string_view>

#include "tax/ResultSlots.h"

namespace kavrel {

enum class OutputFormat { kText, kTsv, kCsv, kJson };

// CSV and TSV only; text and JSON are always UTF-8.
enum class OutputEncoding {
  kUtf8,
  kUtf8Bom,  // UTF-8 after the byte-order mark EF BB BF
  kCp932,    // a character that code page 932 lacks becomes "?"
};

enum class HeaderNames {
  kKeys,    // the ASCII keys of JSON, then "error" and "error_code"
  kLabels,  // the result table's Japanese labels
};

struct OutputStyle {
  OutputFormat Format = OutputFormat::kText;
  OutputEncoding Encoding = OutputEncoding::kUtf8;
  HeaderNames Header = HeaderNames::kKeys;
};

// The answer to one case for the output: the three input texts as given (a
// line that does not hold three has none), and the results or why there are
// none.
struct CaseRow {
  const std::string_view* Texts = nullptr;  // spouse, children, property; or nullptr
  const ResultSlots* Results = nullptr;     // nullptr for an error
  std::string_view Error;                   // UTF-8; empty when Results is set
  std::string_view ErrorCode;               // ASCII; empty when Results is set
};

// The header names of the three input texts for kLabels, which --batch also
// passes over as a header line: 配偶者, 子供の人数, 取得財産の価額 (UTF-8).
extern const std::string_view kTextLabels[3];
// Their keys: spouse, children, property.
extern const std::string_view kTextKeys[3];

// Appends what precedes the rows: for TSV and CSV the byte-order mark of
// kUtf8Bom, then the header row of the keys or labels (the three texts, the
// ten results, the error and its code); nothing for text and JSON.
void AppendHeader(const OutputStyle& style, std::string& out);

// Appends one row, ended by a line feed:
//  - text: the ten result texts separated by single spaces, or "error: " and
//    the message;
//  - JSON: one object with the input texts as strings under "spouse",
//    "children" and "property" (when the line held three), then the ten
//    amounts as integers under their keys, or the message under "error" and
//    the code under "error_code";
//  - CSV (RFC 4180 quoting, line feed line ends) and TSV: the fifteen
//    columns of the header, empty where a row has nothing (the result
//    columns of an error, the error columns of a result). CSV quotes a field
//    that holds a comma, a double quote or a control byte. TSV writes a tab,
//    line feed, carriage return and backslash inside a value as \t, \n, \r
//    and \\.
// Input texts and messages are carried as UTF-8, ill-formed bytes as U+FFFD,
// then in the style's encoding.
void AppendRow(const OutputStyle& style, const CaseRow& row, std::string& out);

}  // namespace kavrel
