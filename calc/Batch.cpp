#include "calc/Batch.h"

#include <vector>

#include "calc/CaseTexts.h"
#include "calc/ResultRows.h"
#include "tax/Atol.h"
#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

constexpr std::size_t kChunk = 1 << 20;

bool AppendError(const std::string& message, std::string& out) {
  out += "error: ";
  out += message;
  out += '\n';
  return false;
}

bool Flush(std::string& pending, std::FILE* out) {
  const bool written = std::fwrite(pending.data(), 1, pending.size(), out) == pending.size();
  pending.clear();
  return written;
}

}  // namespace

bool AnswerBatchLine(std::string_view line, std::string& out) {
  std::string_view texts[3];
  int count = 0;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsWhiteSpace(line[pos])) ++pos;
    if (pos == line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && !IsWhiteSpace(line[pos])) ++pos;
    if (count < 3) texts[count] = line.substr(start, pos - start);
    ++count;
  }
  if (count != 3)
    return AppendError(
        "expected three texts (SPOUSE CHILDREN PROPERTY), found " + std::to_string(count), out);
  TaxCase tax_case{};
  std::string error = CaseFromUtf8(texts[0], texts[1], texts[2], tax_case);
  if (error.empty()) error = ValidationMessage(tax_case);
  if (!error.empty()) return AppendError(error, out);
  AppendResultLine(
      ComputeResultSlots(tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText), out);
  return true;
}

int RunBatch(std::FILE* in, std::FILE* out, std::FILE* errors) {
  std::vector<char> buffer(kChunk);
  std::string carried;  // the start of a line that a chunk cut off
  std::string pending;
  pending.reserve(kChunk + 4096);
  bool all_computed = true;
  bool written = true;
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    std::string_view chunk(buffer.data(), read);
    std::size_t end = 0;
    while ((end = chunk.find('\n')) != std::string_view::npos) {
      if (carried.empty()) {
        all_computed &= AnswerBatchLine(chunk.substr(0, end), pending);
      } else {
        carried.append(chunk.substr(0, end));
        all_computed &= AnswerBatchLine(carried, pending);
        carried.clear();
      }
      chunk.remove_prefix(end + 1);
      if (pending.size() >= kChunk) written &= Flush(pending, out);
    }
    carried.append(chunk);
  }
  if (!carried.empty()) all_computed &= AnswerBatchLine(carried, pending);
  written &= Flush(pending, out);
  written &= std::fflush(out) == 0;
  if (std::ferror(in)) {
    std::fputs("kavrel-calc: cannot read the cases from standard input\n", errors);
    return 2;
  }
  if (!written) {
    std::fputs("kavrel-calc: cannot write the results\n", errors);
    return 2;
  }
  return all_computed ? 0 : 2;
}

}  // namespace kavrel
