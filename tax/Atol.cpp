/*
 * Parses in one forward pass, gathering digits in unsigned arithmetic so that overflow wraps
 * modulo 2^32.
 */
#include "tax/Atol.h"

namespace kavrel {

std::int32_t atol(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  std::uint32_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    ++p;
  }
  // Negating unsigned also covers "-2147483648": 2^31 maps to itself, then converts to the
  // minimum.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace kavrel
