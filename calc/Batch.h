// kavrel-calc --batch: many cases from a stream, one answer line each, in
// constant memory whatever the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/OutputFormat.h"

namespace kavrel {

// The longest input line answered, in bytes without its line feed.
constexpr std::size_t kBatchLineLimit = 4096;

// Appends the answer to one input line (without its line feed) as a row of
// `style`: the results, or the error when the line does not hold exactly
// three texts, a text cannot be taken or the case fails validation. Returns
// false for an error row. A line that holds a comma holds comma-separated
// fields (a field in double quotes as RFC 4180 writes it; white space around
// a field is no part of it), any other line texts separated by white space
// (bytes 9-13 and 32). A blank line, and a header line (the three keys or
// labels of the header, kTextKeys or kTextLabels, the labels also in code
// page 932), are passed over: no row, and true.
bool AnswerBatchLine(std::string_view line, const OutputStyle& style, std::string& out);

// Answers every line read from the descriptor `in` on `out` in `style`
// (after its header), buffered: the answers gathered are written whenever the
// buffer is full and before each read of more input, so that a program that
// writes a line and waits for its answer gets it; reading stops when a write
// fails. A last line without a line feed counts as a line at the end of the
// input; when a read fails, the part of a line read before it gets no answer.
// A line longer than kBatchLineLimit is answered with an error row and
// skipped to its line feed. A NUL byte shows that the input is not text: its
// line is answered with an error row (one, also when it was too long) and
// nothing after it is read. A byte-order mark that starts the input is
// passed over. Returns 0 when every line was computed or passed over, 2 when
// any line failed or reading or writing failed (with a message on `errors`).
int RunBatch(int in, std::FILE* out, std::FILE* errors, const OutputStyle& style);

}  // namespace kavrel
