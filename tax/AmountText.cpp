/*
 * Gives the inline formatter an ordinary function that callers can link to.
 */
#include "tax/AmountText.h"

#include "tax/AmountTextInline.h"

namespace kavrel {

int FormatAmount(double value, char* out) { return amount_text::FormatAmount(value, out); }

}  // namespace kavrel
