// The display text of an amount.
#pragma once

namespace kavrel {

// Room for the longest text FormatAmount writes: a sign, 8 digits and a NUL.
constexpr int kAmountTextSize = 10;

// Writes the double rounded to the nearest whole number, ties to even, as
// decimal digits: no decimal point, separators or leading zeros; a leading
// '-' when the rounded value is negative (never "-0"). Writes a NUL after the
// text and returns its length (at most kAmountTextSize - 1); `out` has room
// for kAmountTextSize bytes, and the bytes after the NUL may be overwritten
// with NULs. Precondition: the rounded value has at most 8 digits; outside
// that (unreachable from any case) and for NaN the text is "0".
int FormatAmount(double value, char* out);

}  // namespace kavrel
