#include "calc/Batch.h"

#include <cstring>
#include <vector>

#include "calc/CaseTexts.h"
#include "case/CaseValidation.h"
#include "platform/files/Descriptor.h"
#include "platform/text/Cp932.h"
#include "platform/text/Translation.h"
#include "tax/Atol.h"
#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

constexpr std::size_t kChunk = 1 << 20;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool AppendError(const OutputStyle& style, const std::string_view* texts, const CaseError& error,
                 std::string& out) {
  AppendRow(style, CaseRow{texts, nullptr, error.Message, error.Code}, out);
  return false;
}

// The answers to the lines of a stream, cut from its chunks, written out
// whenever a buffer's worth has gathered; a line longer than the limit is
// answered at once and the rest of it passed over.
class BatchAnswers {
 public:
  BatchAnswers(const OutputStyle& style, std::FILE* out) : style_(style), out_(out) {
    carried_.reserve(kBatchLineLimit);
    pending_.reserve(kChunk + kChunk / 4);
    AppendHeader(style, pending_);
  }

  // Answers the lines that `chunk` ends and keeps the start of the next.
  void Take(std::string_view chunk) {
    std::size_t end = 0;
    while ((end = chunk.find('\n')) != std::string_view::npos) {
      if (skipping_) {
        skipping_ = false;
      } else if (carried_.empty()) {
        Answer(chunk.substr(0, end));
      } else if (carried_.size() + end > kBatchLineLimit) {
        TooLong();
      } else {
        carried_.append(chunk.substr(0, end));
        Answer(carried_);
      }
      carried_.clear();
      chunk.remove_prefix(end + 1);
    }
    if (skipping_) return;
    if (carried_.size() + chunk.size() > kBatchLineLimit) {
      TooLong();
      carried_.clear();
      skipping_ = true;
    } else {
      carried_.append(chunk);
    }
  }

  // Answers a last line without its line feed.
  void End() {
    if (!skipping_ && !carried_.empty()) Answer(carried_);
  }

  // Answers the line that holds a NUL byte, unless it was answered as too
  // long already; nothing after it is read.
  void NotText() {
    all_computed_ = false;
    if (skipping_) return;
    AppendError(style_, nullptr,
                {error_code::kInputNotText,
                 Tr("the input holds a NUL byte, so it is not text; nothing after it is read")},
                pending_);
  }

  // Writes the answers gathered so far.
  void Flush() {
    written_ &= std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size() &&
                std::fflush(out_) == 0;
    pending_.clear();
  }

  // False when any write failed.
  bool Written() const { return written_; }

  bool AllComputed() const { return all_computed_; }

 private:
  void Answer(std::string_view line) {
    if (line.size() > kBatchLineLimit) {
      TooLong();
      return;
    }
    // A spreadsheet's UTF-8 export may start with a byte-order mark.
    if (first_line_ && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    first_line_ = false;
    all_computed_ &= AnswerBatchLine(line, style_, pending_);
    if (pending_.size() >= kChunk) Flush();
  }

  void TooLong() {
    all_computed_ = false;
    first_line_ = false;
    AppendError(style_, nullptr,
                {error_code::kLineTooLong,
                 Fill(Tr("the line is longer than %s bytes"), {std::to_string(kBatchLineLimit)})},
                pending_);
  }

  OutputStyle style_;
  std::FILE* out_;
  std::string pending_;  // answers not yet written
  std::string carried_;  // the start of a line that a chunk cut off
  bool skipping_ = false;
  bool first_line_ = true;
  bool all_computed_ = true;
  bool written_ = true;
};

using Texts = std::string_view[kTaxCaseFields];

// The usual line of a batch: three runs of ASCII digits, each within its
// field, with white space between and around them, or (`commas`) with a
// comma between them and white space around them allowed. Such a text is
// stored as it is (code page 932 keeps ASCII) and atol reads it as its
// digits, so the values come straight from the digits, with the same results
// as the general path. Fills `texts` and `values`; false for any other line.
bool ParseDigitsLine(std::string_view line, bool commas, Texts& texts,
                     std::int32_t (&values)[kTaxCaseFields]) {
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int field = 0; field < kTaxCaseFields; ++field) {
    while (p != end && IsWhiteSpace(*p)) ++p;
    const char* const start = p;
    std::int32_t value = 0;
    while (p != end && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    const auto length = static_cast<std::size_t>(p - start);
    if (length == 0 || length >= kTaxCaseFieldSize[field]) return false;
    texts[field] = std::string_view(start, length);
    values[field] = value;
    if (commas) {
      while (p != end && IsWhiteSpace(*p)) ++p;
      if (field + 1 < kTaxCaseFields && (p == end || *p++ != ',')) return false;
    } else if (p != end && !IsWhiteSpace(*p)) {
      return false;
    }
  }
  while (p != end && IsWhiteSpace(*p)) ++p;
  return p == end;
}

// Splits a line of comma-separated fields: a field in double quotes holds
// what is between them, a doubled quote standing for one; white space around
// a field is no part of it. Returns the number of fields and puts the first
// three into `fields`, or -1 when a quote is not closed or anything but a
// comma follows a closing quote.
int SplitCommaLine(std::string_view line, std::string (&fields)[kTaxCaseFields]) {
  int count = 0;
  std::size_t pos = 0;
  const std::size_t size = line.size();
  while (true) {
    while (pos < size && IsWhiteSpace(line[pos])) ++pos;
    std::string field;
    if (pos < size && line[pos] == '"') {
      for (++pos;; ++pos) {
        if (pos == size) return -1;
        if (line[pos] == '"') {
          if (pos + 1 == size || line[pos + 1] != '"') break;
          ++pos;
        }
        field += line[pos];
      }
      ++pos;
      while (pos < size && IsWhiteSpace(line[pos])) ++pos;
      if (pos < size && line[pos] != ',') return -1;
    } else {
      const std::size_t start = pos;
      while (pos < size && line[pos] != ',') ++pos;
      std::size_t stop = pos;
      while (stop > start && IsWhiteSpace(line[stop - 1])) --stop;
      field = line.substr(start, stop - start);
    }
    if (count < kTaxCaseFields) fields[count] = std::move(field);
    ++count;
    if (pos == size) return count;
    ++pos;  // the comma
  }
}

// True for a header line: the keys or the labels of the three texts, the
// labels in UTF-8 or in code page 932 (a spreadsheet's Shift-JIS export of
// --encoding=cp932).
bool IsHeader(const Texts& texts) {
  static const std::string cp932_labels[3] = {
      *Utf8ToCp932(kTextLabels[0]), *Utf8ToCp932(kTextLabels[1]), *Utf8ToCp932(kTextLabels[2])};
  static const std::string_view cp932[3] = {cp932_labels[0], cp932_labels[1], cp932_labels[2]};
  const auto same = [&](const std::string_view(&names)[3]) {
    return texts[0] == names[0] && texts[1] == names[1] && texts[2] == names[2];
  };
  return same(kTextKeys) || same(kTextLabels) || same(cp932);
}

// Splits the line at white space; returns how many texts it holds and puts
// the first three into `texts`.
int SplitLine(std::string_view line, Texts& texts) {
  int count = 0;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsWhiteSpace(line[pos])) ++pos;
    if (pos == line.size()) return count;
    const std::size_t start = pos;
    while (pos < line.size() && !IsWhiteSpace(line[pos])) ++pos;
    if (count < kTaxCaseFields) texts[count] = line.substr(start, pos - start);
    ++count;
  }
}

}  // namespace

bool AnswerBatchLine(std::string_view line, const OutputStyle& style, std::string& out) {
  Texts texts;
  std::string fields[kTaxCaseFields];  // a comma-separated line's texts, which `texts` views
  std::int32_t values[kTaxCaseFields];
  ResultSlots results;
  const bool commas = line.find(',') != std::string_view::npos;
  if (ParseDigitsLine(line, commas, texts, values) &&
      ValidateCaseValues(values[0], values[1], values[2]) == InputError::kNone) {
    FillResultSlots(ComputeAmounts(values[0], values[1], values[2]), results);
  } else {
    int count = 0;
    if (commas) {
      count = SplitCommaLine(line, fields);
      if (count < 0)
        return AppendError(style, nullptr,
                           {error_code::kUnclosedQuote,
                            Tr("a quoted field is not closed, or more than a comma follows it")},
                           out);
      for (int i = 0; i < kTaxCaseFields && i < count; ++i) texts[i] = fields[i];
    } else {
      count = SplitLine(line, texts);
      if (count == 0) return true;  // a blank line
    }
    if (count != kTaxCaseFields)
      return AppendError(style, nullptr,
                         {error_code::kWrongFieldCount,
                          Fill(Tr("expected three texts (SPOUSE CHILDREN PROPERTY), found %s"),
                               {std::to_string(count)})},
                         out);
    if (IsHeader(texts)) return true;
    TaxCase tax_case{};
    CaseError error = CaseFromUtf8(texts[0], texts[1], texts[2], tax_case);
    if (!error) error = ValidationError(tax_case);
    if (error) return AppendError(style, texts, error, out);
    results = ComputeResultSlots(tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText);
  }
  AppendRow(style, CaseRow{texts, &results, {}, {}}, out);
  return true;
}

int RunBatch(int in, std::FILE* out, std::FILE* errors, const OutputStyle& style) {
  std::vector<char> buffer(kChunk);
  BatchAnswers answers(style, out);
  bool text = true;
  bool read_failed = false;
  while (text) {
    // What has been answered goes out before the program waits for more, so
    // that a program that writes a line and waits gets its answer.
    answers.Flush();
    if (!answers.Written()) break;
    const ssize_t read = ReadSome(in, buffer.data(), buffer.size());
    if (read <= 0) {
      read_failed = read < 0;
      break;
    }
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(read));
    if (const void* nul = std::memchr(chunk.data(), '\0', chunk.size())) {
      chunk =
          chunk.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - chunk.data()));
      text = false;
    }
    answers.Take(chunk);
    if (!text) answers.NotText();
  }
  // A line cut off by a failed read is no case: only a real end of the
  // input makes a last line without its line feed whole.
  if (text && !read_failed) answers.End();
  answers.Flush();
  if (read_failed) {
    std::fprintf(errors, "kavrel-calc: %s\n", Tr("cannot read the cases from standard input"));
    return 2;
  }
  if (!answers.Written()) {
    std::fprintf(errors, "kavrel-calc: %s\n", Tr("cannot write the results"));
    return 2;
  }
  return answers.AllComputed() ? 0 : 2;
}

}  // namespace kavrel
