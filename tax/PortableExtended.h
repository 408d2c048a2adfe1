// The extended format in plain C++: a sign, a 64-bit significand and a binary
// exponent, with the few operations the computation uses. Each operation
// gives what the x87 unit gives at 64-bit precision, rounding to nearest with
// ties to even: the exact result rounded once to 64 significant bits, a result
// that fits exactly without rounding, and zeros with the sign the unit gives
// them (x − x is +0; −0 + −0, −0 × 1 and 0 / −1 are −0).
//
// Domain: finite values. Converting from a double takes every finite double
// (subnormals and signed zeros included). The exponent has no bound here, and
// sums, differences, products and quotients of values that came from doubles
// stay far inside the x87 unit's range as well, so no operation overflows or
// underflows on either side. Converting to a double requires zero or a
// magnitude that rounds into the normal range of doubles (2^-1022 up to the
// largest finite double); converting to a 32-bit integer requires a
// magnitude below 2^31; a divisor must not be zero. There is no NaN, no
// infinity, no subnormal result and no rounding mode but to nearest: the
// values of any case stay far from all of them.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace kavrel {

class PortableExtended {
 public:
  // +0.
  constexpr PortableExtended() = default;

  // Exact.
  explicit constexpr PortableExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    negative_ = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>(bits >> 52 & 0x7ff);
    const std::uint64_t fraction = bits & kFractionMask;
    if (biased != 0) {
      significand_ = (fraction | kHiddenBit) << 11;
      exponent_ = biased - 1023 - 63;
    } else if (fraction != 0) {  // subnormal: normal here
      const int zeros = std::countl_zero(fraction);
      significand_ = fraction << zeros;
      exponent_ = -1074 - zeros;
    }
  }

  // Exact.
  explicit constexpr PortableExtended(std::int32_t value) {
    if (value == 0) return;
    negative_ = value < 0;
    const std::uint64_t magnitude = negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    const int zeros = std::countl_zero(magnitude);
    significand_ = magnitude << zeros;
    exponent_ = -zeros;
  }

  // Rounded to nearest, ties to even.
  explicit constexpr operator double() const {
    if (significand_ == 0) return negative_ ? -0.0 : 0.0;
    std::uint64_t kept = significand_ >> 11;
    std::int32_t exponent = exponent_ + 11;
    kept += static_cast<std::uint64_t>(RoundsUp(kept, significand_ << 53));
    if (kept >> 53 != 0) {  // rounded up to the next power of two
      kept >>= 1;
      ++exponent;
    }
    const auto biased = static_cast<std::uint64_t>(exponent + 52 + 1023);
    return std::bit_cast<double>(static_cast<std::uint64_t>(negative_) << 63 | biased << 52 |
                                 (kept & kFractionMask));
  }

  // Truncated towards zero.
  explicit constexpr operator std::int32_t() const {
    if (significand_ == 0 || exponent_ <= -64) return 0;
    const auto magnitude = static_cast<std::int32_t>(significand_ >> -exponent_);
    return negative_ ? -magnitude : magnitude;
  }

  // What tests read the value by: ±Significand() × 2^Exponent(); the
  // significand has its top bit set, or is 0 for a zero.
  constexpr bool Negative() const { return negative_; }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::int32_t Exponent() const { return exponent_; }

  friend constexpr PortableExtended operator*(const PortableExtended& a,
                                              const PortableExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0 || b.significand_ == 0) return Zero(negative);
    const Wide product = static_cast<Wide>(a.significand_) * b.significand_;
    return Rounded(negative, product, a.exponent_ + b.exponent_);
  }

  friend constexpr PortableExtended operator/(const PortableExtended& a,
                                              const PortableExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0) return Zero(negative);
    // A quotient of 64 bits exactly: a dividend of 127 or 128 bits.
    const int shift = a.significand_ >= b.significand_ ? 63 : 64;
    const Wide dividend = static_cast<Wide>(a.significand_) << shift;
    std::uint64_t quotient = static_cast<std::uint64_t>(dividend / b.significand_);
    const auto remainder =
        static_cast<std::uint64_t>(dividend - static_cast<Wide>(quotient) * b.significand_);
    // The rest of the quotient, remainder / divisor, is never exactly a half
    // (the dividend's odd part would need 65 bits), and rounding up never
    // carries out of the 64 bits (the quotient 2^64 − 1 comes only from
    // (2^64 − 1) / 2^63, which is exact).
    quotient += static_cast<std::uint64_t>(remainder > b.significand_ - remainder);
    return Make(negative, quotient, a.exponent_ - b.exponent_ - shift);
  }

  friend constexpr PortableExtended operator+(const PortableExtended& a,
                                              const PortableExtended& b) {
    if (a.significand_ == 0 || b.significand_ == 0) {
      if (b.significand_ != 0) return b;
      if (a.significand_ != 0) return a;
      return Zero(a.negative_ && b.negative_);
    }
    const bool a_larger =
        a.exponent_ != b.exponent_ ? a.exponent_ > b.exponent_ : a.significand_ >= b.significand_;
    const PortableExtended& large = a_larger ? a : b;
    const PortableExtended& small = a_larger ? b : a;
    // Both significands with 63 bits below them, the smaller shifted to the
    // larger's exponent; what falls off the end is kept as one sticky bit,
    // far below the rounding position whatever the normalisation moves.
    const Wide high = static_cast<Wide>(large.significand_) << 63;
    Wide low = static_cast<Wide>(small.significand_) << 63;
    const auto distance = static_cast<std::uint32_t>(large.exponent_ - small.exponent_);
    if (distance >= 127) {
      low = 1;
    } else if (distance != 0) {
      const bool sticky = (low & ((Wide{1} << distance) - 1)) != 0;
      low = low >> distance | static_cast<Wide>(sticky);
    }
    const std::int32_t exponent = large.exponent_ - 63;
    if (a.negative_ == b.negative_) return Rounded(large.negative_, high + low, exponent);
    if (high == low) return PortableExtended{};  // x − x is +0
    return Rounded(large.negative_, high - low, exponent);
  }

  friend constexpr PortableExtended operator-(const PortableExtended& a, PortableExtended b) {
    b.negative_ = !b.negative_;
    return a + b;
  }

  // +0 and −0 are equal.
  friend constexpr bool operator==(const PortableExtended& a, const PortableExtended& b) {
    return Compare(a, b) == 0;
  }
  friend constexpr std::weak_ordering operator<=>(const PortableExtended& a,
                                                  const PortableExtended& b) {
    return Compare(a, b) <=> 0;
  }

 private:
  __extension__ typedef unsigned __int128 Wide;

  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
  static constexpr std::uint64_t kFractionMask = kHiddenBit - 1;

  static constexpr PortableExtended Make(bool negative, std::uint64_t significand,
                                         std::int32_t exponent) {
    PortableExtended value;
    value.negative_ = negative;
    value.significand_ = significand;
    value.exponent_ = exponent;
    return value;
  }
  static constexpr PortableExtended Zero(bool negative) { return Make(negative, 0, 0); }

  // Whether `kept` rounds up given the bits below it, `rest`, with their
  // first bit at the top of the word (the half).
  static constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
    return rest > kTopBit || (rest == kTopBit && (kept & 1) != 0);
  }

  // ±wide × 2^exponent rounded to 64 bits; wide is not 0.
  static constexpr PortableExtended Rounded(bool negative, Wide wide, std::int32_t exponent) {
    const auto high_word = static_cast<std::uint64_t>(wide >> 64);
    const int zeros = high_word != 0 ? std::countl_zero(high_word)
                                     : 64 + std::countl_zero(static_cast<std::uint64_t>(wide));
    wide <<= zeros;
    std::uint64_t kept = static_cast<std::uint64_t>(wide >> 64);
    std::int32_t result_exponent = exponent + 64 - zeros;
    if (RoundsUp(kept, static_cast<std::uint64_t>(wide))) {
      if (++kept == 0) {
        kept = kTopBit;
        ++result_exponent;
      }
    }
    return Make(negative, kept, result_exponent);
  }

  // −1, 0 or 1 as a is below, equal to or above b.
  static constexpr int Compare(const PortableExtended& a, const PortableExtended& b) {
    const int a_sign = a.significand_ == 0 ? 0 : a.negative_ ? -1 : 1;
    const int b_sign = b.significand_ == 0 ? 0 : b.negative_ ? -1 : 1;
    if (a_sign != b_sign || a_sign == 0) return a_sign < b_sign ? -1 : a_sign > b_sign ? 1 : 0;
    int magnitude = 0;
    if (a.exponent_ != b.exponent_)
      magnitude = a.exponent_ > b.exponent_ ? 1 : -1;
    else if (a.significand_ != b.significand_)
      magnitude = a.significand_ > b.significand_ ? 1 : -1;
    return a_sign * magnitude;
  }

  std::uint64_t significand_ = 0;  // the top bit set, or 0 for a zero
  std::int32_t exponent_ = 0;      // of the significand's lowest bit
  bool negative_ = false;
};

}  // namespace kavrel
