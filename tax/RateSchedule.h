// The 13-bracket quick-calculation schedule of the inheritance tax.
#pragma once

namespace kavrel {

// Tax on one statutory share (thousands of yen): share × rate of its
// bracket − the bracket's subtrahend. A share belongs to the first bracket,
// from the top, whose lower bound it strictly exceeds; 7,000 or less (0 and
// negative shares included) is taxed at 0.10 with nothing subtracted.
// The product is rounded to the extended format, the subtraction rounded to
// it again, and the difference rounded once to a double. Cannot fail.
// The share may be any double with the x87 unit's format. With our portable
// format it must be zero or a finite value of magnitude 2^-1018 or more,
// where every tax is zero or a normal double; for a smaller one, an
// infinity or NaN the result is unspecified. The shares of a case, even of
// one whose counts no input accepts, are zero or of magnitude 2^-32 or more
// (a whole taxable amount divided by at most 2 × 2^31): far inside.
double TaxOnShare(double share);

}  // namespace kavrel
