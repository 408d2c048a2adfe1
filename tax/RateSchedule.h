// The 13-bracket quick-calculation schedule of the inheritance tax.
#pragma once

namespace kavrel {

// Tax on one statutory share (thousands of yen, any value): share × rate of
// its bracket − the bracket's subtrahend. A share belongs to the first bracket,
// from the top, whose lower bound it strictly exceeds; 7,000 or less (0 and
// negative shares included) is taxed at 0.10 with nothing subtracted.
// The product is rounded to the extended format, the subtraction rounded to
// it again, and the difference rounded once to a double. Cannot fail.
double TaxOnShare(double share);

}  // namespace kavrel
