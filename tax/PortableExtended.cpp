/*
 * Operation-by-operation fallbacks for the operands that the header's one-step forms hand over.
 */
#include "tax/PortableExtended.h"

namespace kavrel {

double PortableExtended::QuotientByOperations(double a, std::int32_t d) {
  // Both conversions are exact, so only the division and the final cast round.
  return static_cast<double>(PortableExtended(a) / PortableExtended(d));
}

double PortableExtended::ProductPlusByOperations(std::int32_t c, double t, double u) {
  return static_cast<double>(PortableExtended(c) * PortableExtended(t) + PortableExtended(u));
}

}  // namespace kavrel
