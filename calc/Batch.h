// kavrel-calc --batch: many cases from a stream, one answer line each.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kavrel {

// Appends the answer to one input line (without its line feed): the ten
// result texts separated by single spaces, or "error: " and the message when
// the line does not hold exactly three texts separated by white space (bytes
// 9-13 and 32), a text cannot be taken or the case fails validation. Returns
// false for an error line.
bool AnswerBatchLine(std::string_view line, std::string& out);

// Answers every line of `in` on `out`, buffered. A last line without a line
// feed counts as a line. Returns 0 when every line was computed, 2 when any
// line failed or reading or writing failed (with a message on `errors`).
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* errors);

}  // namespace kavrel
