/*
 * Writes the header and the answer rows in the chosen format, and registers the options that
 * choose format, encoding and header names. A computed row with short plain texts takes a fast
 * path through a fixed buffer; other rows go through the escaping of their format, and both paths
 * must give the same bytes. Rows are built in UTF-8 at the end of the caller's string, and for CSV
 * and TSV in code page 932 the part just added is converted in place afterwards.
 */
#include "calc/OutputFormat.h"

#include <cstring>

#include "calc/CalcOptions.h"
#include "calc/ResultRows.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"
#include "tax/ResultLabels.h"

namespace kavrel {

const std::string_view kTextKeys[3] = {"spouse", "children", "property"};
// Written as byte escapes so that they are UTF-8 whatever character set the compiler uses for
// literals.
const std::string_view kTextLabels[3] = {
    "\xE9\x85\x8D\xE5\x81\xB6\xE8\x80\x85",                                     // 配偶者
    "\xE5\xAD\x90\xE4\xBE\x9B\xE3\x81\xAE\xE4\xBA\xBA\xE6\x95\xB0",             // 子供の人数
    "\xE5\x8F\x96\xE5\xBE\x97\xE8\xB2\xA1\xE7\x94\xA3\xE3\x81\xAE\xE4\xBE\xA1"  // 取得財産の価額
    "\xE9\xA1\x8D"};

namespace {

// In slot order. The same names stand again in the pieces of AppendFastJsonRow, so a change here
// has to be made there too, or fast and general rows will differ.
constexpr std::string_view kResultKeys[ResultSlots::kCount] = {
    "taxable_price", "basic_deduction", "taxable_estate", "spouse_share",     "spouse_tax",
    "child_share",   "child_tax",       "total_tax",      "spouse_reduction", "net_tax"};
constexpr std::string_view kErrorKey = "error";
constexpr std::string_view kErrorCodeKey = "error_code";
constexpr std::string_view kErrorLabel = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC";  // エラー
constexpr std::string_view kErrorCodeLabel =
    "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x89";  // エラーコード
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True for a text that every format carries as it is: printable ASCII
// without a double quote, comma or backslash, as the usual digits are.
bool IsPlain(std::string_view text) {
  // One set serves all formats: a comma matters to CSV alone, but sending it the longer way in
  // JSON or TSV gives the same output. Bytes from 0x7F up are excluded, so text that may need
  // repair or conversion never counts as plain. An empty text does.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == ',' || c == '\\') return false;
  }
  return true;
}

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  if (IsPlain(text)) {
    out += text;
    out += '"';
    return;
  }
  for (const char c : WellFormedUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendCsvField(std::string_view text, std::string& out) {
  if (IsPlain(text)) {
    out += text;
    return;
  }
  // The repair comes before the decision to quote, so that the decision is made on the bytes
  // really written.
  const std::string value = WellFormedUtf8(text);
  bool quoted = false;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    quoted |= byte < 0x20 || byte == 0x7F || c == ',' || c == '"';
  }
  if (!quoted) {
    out += value;
    return;
  }
  // Inside the quotes a double quote is written twice: 1,"2" becomes "1,""2""".
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendTsvField(std::string_view text, std::string& out) {
  if (IsPlain(text)) {
    out += text;
    return;
  }
  // TSV has no quoting, so a raw tab or line end would split the row. The backslash is doubled so
  // that a reader can tell an escaped tab from a typed backslash followed by "t".
  for (const char c : WellFormedUtf8(text)) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
}

// The result texts are decimal digits: every format takes them as they are.
std::string_view ResultText(const ResultSlots& results, int slot) {
  return {results.ResultText[slot], static_cast<std::size_t>(results.ResultLen[slot])};
}

void AppendJsonRow(const CaseRow& row, std::string& out) {
  out += '{';
  // Empty before the first key and a comma from then on, so the object is well formed whether it
  // starts with the texts or, when Texts is null, with the error.
  const char* separator = "";
  auto key = [&](std::string_view name) {
    out += separator;
    separator = ",";
    out += '"';
    out += name;
    out += "\":";
  };
  if (row.Texts != nullptr) {
    for (int i = 0; i < 3; ++i) {
      key(kTextKeys[i]);
      AppendJsonString(row.Texts[i], out);
    }
  }
  if (row.Results != nullptr) {
    for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
      key(kResultKeys[slot]);
      out += ResultText(*row.Results, slot);
    }
  } else {
    key(kErrorKey);
    AppendJsonString(row.Error, out);
    key(kErrorCodeKey);
    AppendJsonString(row.ErrorCode, out);
  }
  out += "}\n";
}

// The fifteen columns of CSV and TSV.
template <void (*AppendField)(std::string_view, std::string&)>
void AppendSeparatedRow(const CaseRow& row, char separator, std::string& out) {
  // The separators are written even when there are no texts or results, which keeps each value in
  // its column: three texts, ten results, the error and its code.
  for (int i = 0; i < 3; ++i) {
    if (row.Texts != nullptr) AppendField(row.Texts[i], out);
    out += separator;
  }
  for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
    if (row.Results != nullptr) out += ResultText(*row.Results, slot);
    out += separator;
  }
  // Also done for a computed row. The fast row leaves the last two columns empty, so a row with
  // Results needs an empty Error and ErrorCode for both paths to agree.
  AppendField(row.Error, out);
  out += separator;
  // Needs no escaping as long as it is one of the fixed codes, which are lower-case letters,
  // digits and underscores.
  out += row.ErrorCode;
  out += '\n';
}

// A piece of JSON's punctuation in a block of fixed size, which copies as a
// few moves where a copy of its own length would call memcpy.
struct PaddedPiece {
  // Must hold the longest piece, which is now the one for "spouse_reduction" with 20 bytes.
  static constexpr std::size_t kSize = 24;
  char Bytes[kSize];
  std::size_t Length;
};

// Where the result must be a constant, as in the tables of AppendFastJsonRow, a text longer than
// the block fails to compile, because the loop would write outside the array. The zero
// initialisation gives the unused bytes a value, as they are copied too.
constexpr PaddedPiece Padded(std::string_view text) {
  PaddedPiece piece{};
  for (std::size_t i = 0; i < text.size(); ++i) piece.Bytes[i] = text[i];
  piece.Length = text.size();
  return piece;
}

// The usual row of a batch, a computed case whose texts are plain and short,
// built in one buffer by whole copies: a result slot or a padded piece is
// copied whole and the write position moved by its length. The position is
// a local passed along, which the compiler keeps in a register (a member
// would be reloaded after every store through char).
constexpr std::size_t kFastTextLimit = 32;
// Counts texts and slots at full size. The 512 bytes cover JSON's thirteen pieces at 24 bytes
// each, 312 in all, and the two closing bytes, so a whole copy near the end still stays inside the
// buffer.
constexpr std::size_t kFastRowSize =
    3 * kFastTextLimit + ResultSlots::kCount * ResultSlots::kTextSize + 512;

// True when `row` can be written as a fast row.
bool FitsFastRow(const CaseRow& row) {
  // The fast writers dereference both pointers without a test and rely on this one.
  if (row.Results == nullptr || row.Texts == nullptr) return false;
  for (int i = 0; i < 3; ++i)
    if (row.Texts[i].size() > kFastTextLimit || !IsPlain(row.Texts[i])) return false;
  return true;
}

// Copies just the text's own length: the memory behind a view may end with the text, so a copy of
// fixed size could read past it.
char* Put(char* p, std::string_view piece) {
  std::memcpy(p, piece.data(), piece.size());
  return p + piece.size();
}

// For the piece of "net_tax" this writes 24 bytes but moves on by 11; the next write covers the
// surplus, or the final append leaves it out.
char* Put(char* p, const PaddedPiece& piece) {
  std::memcpy(p, piece.Bytes, PaddedPiece::kSize);
  return p + piece.Length;
}

// The same for a result: the slot is copied in full, and ResultLen says how much of it counts. The
// length must not exceed kTextSize, on which the size of the buffer rests.
char* PutSlot(char* p, const ResultSlots& results, int slot) {
  std::memcpy(p, results.ResultText[slot], ResultSlots::kTextSize);
  return p + results.ResultLen[slot];
}

// Three texts and ten results each bring a separator and the empty error one more: 14 separators
// for 15 columns.
void AppendFastSeparatedRow(const CaseRow& row, char separator, std::string& out) {
  char line[kFastRowSize];
  char* p = line;
  for (int i = 0; i < 3; ++i) {
    p = Put(p, row.Texts[i]);
    *p++ = separator;
  }
  for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
    p = PutSlot(p, *row.Results, slot);
    *p++ = separator;
  }
  *p++ = separator;  // the empty error, then the empty code
  *p++ = '\n';
  out.append(line, static_cast<std::size_t>(p - line));
}

void AppendFastJsonRow(const CaseRow& row, std::string& out) {
  // The quote that closes a text opens the piece after it, which is why the first result piece
  // starts with one and the others do not. Texts 1, 2 and 100000 give
  // {"spouse":"1","children":"2","property":"100000","taxable_price": and then the bare number.
  static constexpr PaddedPiece kBeforeText[3] = {
      Padded("{\"spouse\":\""), Padded("\",\"children\":\""), Padded("\",\"property\":\"")};
  static constexpr PaddedPiece kBeforeResult[ResultSlots::kCount] = {
      Padded("\",\"taxable_price\":"),  Padded(",\"basic_deduction\":"),
      Padded(",\"taxable_estate\":"),   Padded(",\"spouse_share\":"),
      Padded(",\"spouse_tax\":"),       Padded(",\"child_share\":"),
      Padded(",\"child_tax\":"),        Padded(",\"total_tax\":"),
      Padded(",\"spouse_reduction\":"), Padded(",\"net_tax\":")};
  char line[kFastRowSize];
  char* p = line;
  for (int i = 0; i < 3; ++i) p = Put(Put(p, kBeforeText[i]), row.Texts[i]);
  for (int slot = 0; slot < ResultSlots::kCount; ++slot)
    p = PutSlot(Put(p, kBeforeResult[slot]), *row.Results, slot);
  *p++ = '}';
  *p++ = '\n';
  out.append(line, static_cast<std::size_t>(p - line));
}

// The length of the UTF-8 character that `lead` starts in well-formed text.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  return lead < 0xF0 ? 3 : 4;
}

// Converts the well-formed UTF-8 of `out` from `start` on to code page 932,
// a character that it lacks to "?".
void ConvertTailToCp932(std::string& out, std::size_t start) {
  // Converting after the escaping is possible because the second byte of a code page 932 character
  // is 0x40 or more and so never looks like a comma, double quote, tab or line feed.
  const std::string_view tail = std::string_view(out).substr(start);
  unsigned char any = 0;
  for (const char c : tail) any |= static_cast<unsigned char>(c);
  if (any < 0x80) return;  // code page 932 keeps ASCII
  std::string converted;
  // The whole tail is tried at once; the walk character by character is needed only when something
  // in it has no counterpart.
  if (std::optional<std::string> whole = Utf8ToCp932(tail)) {
    converted = std::move(*whole);
  } else {
    for (std::size_t pos = 0; pos < tail.size();) {
      const std::size_t length = Utf8Length(static_cast<unsigned char>(tail[pos]));
      const std::optional<std::string> one = Utf8ToCp932(tail.substr(pos, length));
      // U+FFFD, which stands for undecodable input, is such a character: its three bytes EF BF BD
      // become one "?".
      converted += one ? *one : "?";
      pos += length;
    }
  }
  // Only now may `out` change, since `tail` is a view of its storage. What lies before `start`,
  // earlier rows or a byte-order mark, stays as it is.
  out.resize(start);
  out += converted;
}

template <typename Value>
struct Choice {
  std::string_view Name;
  Value Chosen;
};

// Sets `target` to the value that `argument` names among `choices`, or
// returns the message `unknown` with the argument escaped.
template <typename Value, std::size_t N>
std::string Choose(const char* argument, const Choice<Value> (&choices)[N], const char* unknown,
                   Value& target) {
  // The match is exact, so "CSV" is not "csv". Without a match `target` keeps its value.
  for (const Choice<Value>& choice : choices) {
    if (choice.Name == argument) {
      target = choice.Chosen;
      return {};
    }
  }
  std::string echo;
  AppendEscapedEcho(argument, echo);
  return Fill(Tr(unknown), {echo});
}

std::string ApplyFormat(CalcRun& run, const char* argument) {
  static constexpr Choice<OutputFormat> kChoices[] = {{"text", OutputFormat::kText},
                                                      {"tsv", OutputFormat::kTsv},
                                                      {"csv", OutputFormat::kCsv},
                                                      {"json", OutputFormat::kJson}};
  return Choose(argument, kChoices,
                KAVREL_TR_NOOP("unknown format \"%s\" (text, tsv, csv or json)"),
                run.Output.Format);
}

std::string ApplyEncoding(CalcRun& run, const char* argument) {
  static constexpr Choice<OutputEncoding> kChoices[] = {{"utf-8", OutputEncoding::kUtf8},
                                                        {"utf-8-bom", OutputEncoding::kUtf8Bom},
                                                        {"cp932", OutputEncoding::kCp932}};
  // Set even when the default is named, which the style alone could not show. Whether the option
  // suits the format cannot be settled here, as --format may still follow on the command line.
  run.OutputOptionGiven = true;
  return Choose(argument, kChoices,
                KAVREL_TR_NOOP("unknown encoding \"%s\" (utf-8, utf-8-bom or cp932)"),
                run.Output.Encoding);
}

std::string ApplyHeader(CalcRun& run, const char* argument) {
  static constexpr Choice<HeaderNames> kChoices[] = {{"keys", HeaderNames::kKeys},
                                                     {"labels", HeaderNames::kLabels}};
  run.OutputOptionGiven = true;
  return Choose(argument, kChoices, KAVREL_TR_NOOP("unknown header \"%s\" (keys or labels)"),
                run.Output.Header);
}

const CalcOptionRegistration kFormat{
    {"--format", "FORMAT", KAVREL_TR_NOOP("the answers as text (the default), tsv, csv or json"),
     &ApplyFormat}};
const CalcOptionRegistration kEncoding{
    {"--encoding", "ENCODING",
     KAVREL_TR_NOOP("csv and tsv in utf-8 (the default), utf-8-bom or cp932"), &ApplyEncoding}};
const CalcOptionRegistration kHeader{
    {"--header", "NAMES", KAVREL_TR_NOOP("csv and tsv headers: keys (the default) or labels"),
     &ApplyHeader}};

}  // namespace

void AppendHeader(const OutputStyle& style, std::string& out) {
  if (style.Format != OutputFormat::kTsv && style.Format != OutputFormat::kCsv) return;
  // Written on each call, so the header belongs once at the very start of the output.
  if (style.Encoding == OutputEncoding::kUtf8Bom) out += kByteOrderMark;
  // Taken after the mark, so that a conversion would cover the names alone.
  const std::size_t start = out.size();
  const char separator = style.Format == OutputFormat::kTsv ? '\t' : ',';
  const bool labels = style.Header == HeaderNames::kLabels;
  for (int i = 0; i < 3; ++i) {
    out += labels ? kTextLabels[i] : kTextKeys[i];
    out += separator;
  }
  for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
    if (labels) {
      // The table's labels are stored in code page 932 and become UTF-8 even for output in that
      // code page, because the conversion at the end expects the whole line in UTF-8. Labels go in
      // unquoted, so none may hold a separator.
      out += Cp932ToUtf8(std::string_view(ResultLabels::RowLabel[slot],
                                          static_cast<std::size_t>(ResultLabels::LabelLen[slot])));
    } else {
      out += kResultKeys[slot];
    }
    out += separator;
  }
  out += labels ? kErrorLabel : kErrorKey;
  out += separator;
  out += labels ? kErrorCodeLabel : kErrorCodeKey;
  out += '\n';
  if (style.Encoding == OutputEncoding::kCp932) ConvertTailToCp932(out, start);
}

void AppendRow(const OutputStyle& style, const CaseRow& row, std::string& out) {
  // Text is left out because its rows show the results alone, in the layout of AppendResultLine.
  if (style.Format != OutputFormat::kText && FitsFastRow(row)) {
    // Plain ASCII, the same in every encoding.
    if (style.Format == OutputFormat::kJson) {
      AppendFastJsonRow(row, out);
    } else {
      AppendFastSeparatedRow(row, style.Format == OutputFormat::kCsv ? ',' : '\t', out);
    }
    return;
  }
  const std::size_t start = out.size();
  switch (style.Format) {
    case OutputFormat::kText:
      if (row.Results != nullptr) {
        AppendResultLine(*row.Results, out);
      } else {
        out += "error: ";
        // Escaping the control bytes keeps the answer on one line even if the message quotes a
        // line feed.
        out += EscapedControls(row.Error);
        out += '\n';
      }
      return;
    case OutputFormat::kJson:
      AppendJsonRow(row, out);
      return;
    case OutputFormat::kCsv:
      AppendSeparatedRow<&AppendCsvField>(row, ',', out);
      break;
    case OutputFormat::kTsv:
      AppendSeparatedRow<&AppendTsvField>(row, '\t', out);
      break;
  }
  // Only CSV and TSV get here. Text and JSON rows have returned above and stay UTF-8 whatever the
  // encoding says.
  if (style.Encoding == OutputEncoding::kCp932) ConvertTailToCp932(out, start);
}

}  // namespace kavrel
