// The extended format in plain C++: a sign, a 64-bit significand and a binary
// exponent, with the few operations the computation uses. Each operation
// gives what the x87 unit gives at 64-bit precision, rounding to nearest with
// ties to even: the exact result rounded once to 64 significant bits, a result
// that fits exactly without rounding, and zeros with the sign the unit gives
// them (x − x is +0; −0 + −0, −0 × 1 and 0 / −1 are −0).
//
// Domain: finite values. Converting from a double takes every finite double
// (subnormals and signed zeros included). Magnitudes must stay between 2^-2^20
// and 2^2^20: sums, differences, products and quotients of values that came
// from doubles stay far inside that, and inside the x87 unit's range as well,
// so no operation overflows or underflows on either side. Converting to a
// double requires zero or a magnitude that rounds into the normal range of
// doubles (2^-1022 up to the largest finite double); converting to a 32-bit
// integer requires a magnitude below 2^31; a divisor must not be zero. There
// is no NaN, no infinity, no subnormal result and no rounding mode but to
// nearest: the values of any case stay far from all of them.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace kavrel {

// Which operand is zero or the larger and which way a result rounds vary
// from one case to the next, and a mispredicted branch costs more than the
// arithmetic: those are worked out with arithmetic. The branches left are
// rare ones (operands more than 63 places apart, the leading 64 bits
// cancelling, a carry into the next power of two, subnormal doubles) or go
// the same way at each place of use (the signs of the operands).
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
    // A zero gets no hidden bit, so its significand stays 0.
    significand_ = (fraction | static_cast<std::uint64_t>(biased != 0) << 52) << 11;
    exponent_ =  // kZeroExponent for a zero, by arithmetic rather than a branch
        biased - 1023 - 63 + static_cast<std::int32_t>(biased == 0) * (kZeroExponent + 1023 + 63);
    // Subnormal: 0 < magnitude < 2^52 (normal here).
    if ((bits & ~kSignBit) - 1 < kFractionMask) [[unlikely]] {
      const int zeros = std::countl_zero(fraction);
      significand_ = fraction << zeros;
      exponent_ = -1074 - zeros;
    }
  }

  // Exact.
  explicit constexpr PortableExtended(std::int32_t value) {
    negative_ = value < 0;
    const std::uint64_t magnitude = negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    const int zeros = std::countl_zero(magnitude | 1);  // a zero stays 0 whatever the shift
    significand_ = magnitude << zeros;
    exponent_ = value != 0 ? -zeros : kZeroExponent;
  }

  // Rounded to nearest, ties to even.
  explicit constexpr operator double() const {
    const std::uint64_t kept =
        (significand_ >> 11) + RoundUp(significand_ >> 11, significand_ << 53);
    // The hidden bit of `kept` adds one to the exponent field, and a carry
    // into the next power of two (kept = 2^53) one more; a zero has neither.
    const auto field = static_cast<std::uint64_t>(exponent_ + 11 + 1023 + 52 - 1) << 52;
    return std::bit_cast<double>(static_cast<std::uint64_t>(negative_) << 63 |
                                 ((field & MaskIf(significand_ != 0)) + kept));
  }

  // Truncated towards zero.
  explicit constexpr operator std::int32_t() const {
    if (exponent_ <= -64) return 0;  // zeros among them
    const auto magnitude = static_cast<std::int32_t>(significand_ >> -exponent_);
    return negative_ ? -magnitude : magnitude;
  }

  // What tests read the value by: ±Significand() × 2^Exponent(); the
  // significand has its top bit set, or is 0 for a zero (whose exponent lies
  // below those of all other values).
  constexpr bool Negative() const { return negative_; }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::int32_t Exponent() const { return exponent_; }

  friend constexpr PortableExtended operator*(const PortableExtended& a,
                                              const PortableExtended& b) {
    const Wide product = static_cast<Wide>(a.significand_) * b.significand_;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    // 128 or 127 bits (or 0): shift one place when the top bit is clear.
    const std::uint64_t shift = ~high >> 63;
    return Rounded(a.negative_ != b.negative_, high << shift | (low >> 63 & shift), low << shift,
                   a.exponent_ + b.exponent_ + 64 - static_cast<std::int32_t>(shift));
  }

  friend constexpr PortableExtended operator/(const PortableExtended& a,
                                              const PortableExtended& b) {
    // A quotient of 64 bits exactly: a dividend of 127 or 128 bits (a zero
    // dividend gives a zero quotient).
    const auto smaller = static_cast<std::uint32_t>(a.significand_ < b.significand_);
    const Wide dividend = static_cast<Wide>(a.significand_) << (63 + smaller);
    std::uint64_t quotient = static_cast<std::uint64_t>(dividend / b.significand_);
    const std::uint64_t remainder =
        static_cast<std::uint64_t>(dividend) - quotient * b.significand_;
    // The rest of the quotient, remainder / divisor, is never exactly a half
    // (the dividend's odd part would need 65 bits), and rounding up never
    // carries out of the 64 bits (the quotient 2^64 − 1 comes only from
    // (2^64 − 1) / 2^63, which is exact).
    quotient += static_cast<std::uint64_t>(remainder > b.significand_ - remainder);
    return Finished(a.negative_ != b.negative_, quotient,
                    a.exponent_ - b.exponent_ - 63 - static_cast<std::int32_t>(smaller));
  }

  friend constexpr PortableExtended operator+(const PortableExtended& a,
                                              const PortableExtended& b) {
    // The larger magnitude first (a zero has the lowest exponent).
    const bool b_larger = (b.exponent_ > a.exponent_) |
                          ((b.exponent_ == a.exponent_) & (b.significand_ > a.significand_));
    const std::uint64_t large = b_larger ? b.significand_ : a.significand_;
    const std::uint64_t small = b_larger ? a.significand_ : b.significand_;
    const std::int32_t exponent = b_larger ? b.exponent_ : a.exponent_;
    const bool negative = b_larger ? b.negative_ : a.negative_;
    // The smaller aligned with the larger, both with 63 bits below them:
    // within 63 places no bit of it falls off the end. A zero needs no shift.
    const std::int32_t small_exponent = b_larger ? a.exponent_ : b.exponent_;
    const auto distance = static_cast<std::uint32_t>(exponent - small_exponent);
    const std::uint32_t shift = small != 0 ? distance : 0;
    if (shift > 63) [[unlikely]]
      return FarApart(negative, large, small, exponent, shift, a.negative_ == b.negative_);
    const std::uint64_t large_high = large >> 1;
    const std::uint64_t large_low = large << 63;
    const std::uint64_t small_high = small >> 1 >> shift;
    const std::uint64_t small_low = small << (63 - shift);
    if (a.negative_ == b.negative_) {
      // 128 or 127 bits (or 0): shift one place when the top bit is clear.
      const std::uint64_t low = large_low + small_low;
      const std::uint64_t high =
          large_high + small_high + static_cast<std::uint64_t>(low < small_low);
      const std::uint64_t top_clear = ~high >> 63;
      return Rounded(negative, high << top_clear | (low >> 63 & top_clear), low << top_clear,
                     exponent + 1 - static_cast<std::int32_t>(top_clear));
    }
    const std::uint64_t low = large_low - small_low;
    const std::uint64_t high =
        large_high - small_high - static_cast<std::uint64_t>(large_low < small_low);
    if (high == 0) [[unlikely]]  // the leading 64 bits cancelled, or all of them
      return Normalised(negative, static_cast<Wide>(low), exponent - 63);
    const int zeros = std::countl_zero(high);
    return Rounded(negative, high << zeros | (low >> 1 >> (63 - zeros)), low << zeros,
                   exponent + 1 - zeros);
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
  static constexpr std::uint64_t kSignBit = kTopBit;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  // The exponent of every zero: below those of all values of the domain, so
  // that a zero orders below them by its exponent alone.
  static constexpr std::int32_t kZeroExponent = -(1 << 24);

  static constexpr PortableExtended Make(bool negative, std::uint64_t significand,
                                         std::int32_t exponent) {
    PortableExtended value;
    value.negative_ = negative;
    value.significand_ = significand;
    value.exponent_ = exponent;
    return value;
  }
  // The same for a significand that may be 0.
  static constexpr PortableExtended Finished(bool negative, std::uint64_t significand,
                                             std::int32_t exponent) {
    return Make(negative, significand, significand != 0 ? exponent : kZeroExponent);
  }

  // All ones where `condition` holds, else 0.
  static constexpr std::uint64_t MaskIf(bool condition) {
    return std::uint64_t{0} - static_cast<std::uint64_t>(condition);
  }

  // 1 where `kept` rounds up given the bits below it, `rest`, whose first
  // bit is at the top of the word (the half); else 0. Adding half − 1, and
  // one more for an odd `kept`, carries out of the word exactly then.
  static constexpr std::uint64_t RoundUp(std::uint64_t kept, std::uint64_t rest) {
    const std::uint64_t sum = rest + (kTopBit - 1) + (kept & 1);
    return static_cast<std::uint64_t>(sum < rest);
  }

  // ±(kept + rest / 2^64) × 2^exponent rounded to 64 bits; kept has its top
  // bit set, or kept and rest are 0 for a zero.
  static constexpr PortableExtended Rounded(bool negative, std::uint64_t kept, std::uint64_t rest,
                                            std::int32_t exponent) {
    const std::uint64_t up = RoundUp(kept, rest);
    std::uint64_t rounded = kept + up;
    if (rounded < up) [[unlikely]] {  // carried into the next power of two
      rounded = kTopBit;
      ++exponent;
    }
    return Finished(negative, rounded, exponent);
  }

  // ±wide × 2^exponent rounded to 64 bits (wide 0 gives +0).
  static constexpr PortableExtended Normalised(bool negative, Wide wide, std::int32_t exponent) {
    if (wide == 0) return PortableExtended{};
    const auto high = static_cast<std::uint64_t>(wide >> 64);
    const int zeros = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(wide));
    wide <<= zeros;
    return Rounded(negative, static_cast<std::uint64_t>(wide >> 64),
                   static_cast<std::uint64_t>(wide), exponent + 64 - zeros);
  }

  // ±(large ± small) for nonzero significands more than 63 places apart:
  // the smaller one's bits beyond the 63 below the larger's significand are
  // kept as one sticky bit, far below the rounding position whatever the
  // normalisation moves.
  static constexpr PortableExtended FarApart(bool negative, std::uint64_t large,
                                             std::uint64_t small, std::int32_t exponent,
                                             std::uint32_t distance, bool same_sign) {
    const std::uint32_t shift = distance < 127 ? distance : 127;
    const Wide high = static_cast<Wide>(large) << 63;
    const Wide unshifted = static_cast<Wide>(small) << 63;
    const bool sticky = (unshifted & ((Wide{1} << shift) - 1)) != 0;
    const Wide low = unshifted >> shift | static_cast<Wide>(sticky);
    return Normalised(negative, same_sign ? high + low : high - low, exponent - 63);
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

  std::uint64_t significand_ = 0;          // the top bit set, or 0 for a zero
  std::int32_t exponent_ = kZeroExponent;  // of the significand's lowest bit
  bool negative_ = false;
};

}  // namespace kavrel
