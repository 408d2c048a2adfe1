#include "calc/OutputFormat.h"

#include <algorithm>

#include "calc/CalcOptions.h"
#include "calc/ResultRows.h"
#include "platform/text/TextEscapes.h"

namespace kavrel {
namespace {

constexpr const char* kTextKeys[3] = {"spouse", "children", "property"};
constexpr const char* kResultKeys[ResultSlots::kCount] = {
    "taxable_price", "basic_deduction", "taxable_estate", "spouse_share",     "spouse_tax",
    "child_share",   "child_tax",       "total_tax",      "spouse_reduction", "net_tax"};
constexpr const char* kErrorKey = "error";

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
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
  const std::string value = WellFormedUtf8(text);
  const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == ',' || c == '"';
  });
  if (plain) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendTsvField(std::string_view text, std::string& out) {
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

std::string_view ResultText(const ResultSlots& results, int slot) {
  return {results.ResultText[slot], static_cast<std::size_t>(results.ResultLen[slot])};
}

void AppendJsonRow(const CaseRow& row, std::string& out) {
  out += '{';
  const char* separator = "";
  auto member = [&](const char* key, std::string_view value) {
    out += separator;
    separator = ",";
    out += '"';
    out += key;
    out += "\":";
    AppendJsonString(value, out);
  };
  if (row.Texts != nullptr)
    for (int i = 0; i < 3; ++i) member(kTextKeys[i], row.Texts[i]);
  if (row.Results != nullptr) {
    for (int slot = 0; slot < ResultSlots::kCount; ++slot)
      member(kResultKeys[slot], ResultText(*row.Results, slot));
  } else {
    member(kErrorKey, row.Error);
  }
  out += "}\n";
}

// The fourteen columns of CSV and TSV.
void AppendSeparatedRow(const CaseRow& row, char separator,
                        void (*append_field)(std::string_view, std::string&), std::string& out) {
  for (int i = 0; i < 3; ++i) {
    if (row.Texts != nullptr) append_field(row.Texts[i], out);
    out += separator;
  }
  for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
    if (row.Results != nullptr) append_field(ResultText(*row.Results, slot), out);
    out += separator;
  }
  append_field(row.Error, out);
  out += '\n';
}

std::string ApplyFormat(CalcRun& run, const char* argument) {
  const std::string_view name = argument;
  if (name == "text") {
    run.Format = OutputFormat::kText;
  } else if (name == "tsv") {
    run.Format = OutputFormat::kTsv;
  } else if (name == "csv") {
    run.Format = OutputFormat::kCsv;
  } else if (name == "json") {
    run.Format = OutputFormat::kJson;
  } else {
    std::string message = "unknown format \"";
    AppendEscapedEcho(name, message);
    return message + "\" (text, tsv, csv or json)";
  }
  return {};
}

const CalcOptionRegistration kFormat{{"--format", "FORMAT",
                                      "print the answers as text (the default), tsv, csv or json",
                                      &ApplyFormat}};

}  // namespace

void AppendHeader(OutputFormat format, std::string& out) {
  if (format != OutputFormat::kTsv && format != OutputFormat::kCsv) return;
  const char separator = format == OutputFormat::kTsv ? '\t' : ',';
  for (const char* key : kTextKeys) {
    out += key;
    out += separator;
  }
  for (const char* key : kResultKeys) {
    out += key;
    out += separator;
  }
  out += kErrorKey;
  out += '\n';
}

void AppendRow(OutputFormat format, const CaseRow& row, std::string& out) {
  switch (format) {
    case OutputFormat::kText:
      if (row.Results != nullptr) {
        AppendResultLine(*row.Results, out);
      } else {
        out += "error: ";
        out += EscapedControls(row.Error);
        out += '\n';
      }
      break;
    case OutputFormat::kJson:
      AppendJsonRow(row, out);
      break;
    case OutputFormat::kCsv:
      AppendSeparatedRow(row, ',', &AppendCsvField, out);
      break;
    case OutputFormat::kTsv:
      AppendSeparatedRow(row, '\t', &AppendTsvField, out);
      break;
  }
}

}  // namespace kavrel
