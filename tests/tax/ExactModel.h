// An independent model of the rate schedule and the case computation in exact
// binary arithmetic, for checking the program against.
//
// Every operation is carried out exactly on integers and its result is then
// rounded, to nearest with ties to even, to a significand of `bits` bits; a
// stored amount is rounded once more to a double. With bits = 64 this models
// the extended format; with bits = 53 it models every step done straight in
// doubles. Nothing here uses floating-point arithmetic except exact
// conversions and comparisons of doubles.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tax/Uint128.h"

namespace kavrel::exact {

using kavrel::Uint128;

// ±Mantissa × 2^Exponent, exact; zero has Mantissa 0. Values made here are
// normalised (an odd Mantissa, zero unsigned), so equal values compare equal.
struct Binary {
  bool Negative = false;
  Uint128 Mantissa = 0;
  int Exponent = 0;

  friend bool operator==(const Binary&, const Binary&) = default;
};

constexpr int kExtendedBits = 64;
constexpr int kDoubleBits = 53;

Binary FromDouble(double value);
Binary FromInteger(std::int64_t value);
// ±mantissa × 2^exponent, normalised.
Binary FromParts(bool negative, Uint128 mantissa, int exponent);
// Exact conversion; the value must have at most 53 significant bits.
double ToDouble(const Binary& value);
// The value rounded to a double (53 bits), as a store does.
double Store(const Binary& value);

// The exact result of each operation rounded to `bits` bits. They throw
// std::overflow_error when the exact result would not fit 128 bits, which no
// case of the computation comes near.
Binary Multiply(const Binary& a, const Binary& b, int bits);
Binary Add(const Binary& a, const Binary& b, int bits);
Binary Subtract(const Binary& a, const Binary& b, int bits);
Binary Divide(const Binary& a, const Binary& divisor, int bits);
Binary Divide(const Binary& a, std::int64_t divisor, int bits);

// The double nearest to numerator / denominator (ties to even).
double NearestDouble(std::int64_t numerator, std::int64_t denominator);

// The tax on a share by the quick-calculation schedule, each step rounded to
// `bits` bits and the result stored as a double.
double TaxOnShare(double share, int bits);

// The ten amounts of a case in slot order, computed with `bits`-bit steps.
std::array<double, 10> CaseAmounts(std::int32_t s, std::int32_t c, std::int32_t p, int bits);

// The text an amount shows as: the whole number nearest to it (ties to
// even), in decimal with a '-' when negative.
std::string ShownText(double amount);

}  // namespace kavrel::exact
