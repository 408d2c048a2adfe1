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

#include "tax/Uint128.h"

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
    negative_ = (bits >> kSignPlace) != 0;
    const auto biased = static_cast<std::int32_t>(bits >> kFractionBits & kFieldMask);
    const std::uint64_t fraction = bits & kFractionMask;
    // A zero gets no hidden bit, so its significand stays 0.
    significand_ = (fraction | static_cast<std::uint64_t>(biased != 0) << kFractionBits)
                   << kDroppedBits;
    exponent_ =  // kZeroExponent for a zero, by arithmetic rather than a branch
        biased - kExtendedBias +
        static_cast<std::int32_t>(biased == 0) * (kZeroExponent + kExtendedBias);
    // Subnormal: 0 < magnitude < 2^52 (normal here).
    if ((bits & ~kSignBit) - 1 < kFractionMask) [[unlikely]] {
      const int zeros = std::countl_zero(fraction);
      significand_ = fraction << zeros;
      exponent_ = kSubnormalLastPlace - zeros;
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
    const std::uint64_t kept = (significand_ >> kDroppedBits) +
                               RoundUp(significand_ >> kDroppedBits, significand_ << kDoubleBits);
    // The field of a double whose hidden bit has `kept`'s last place, less
    // one: the hidden bit of `kept` adds one to the exponent field, and a
    // carry into the next power of two (kept = 2^53) one more; a zero has
    // neither.
    const auto field =
        static_cast<std::uint64_t>(exponent_ + kDroppedBits + kDoubleBias + kFractionBits - 1)
        << kFractionBits;
    return std::bit_cast<double>(static_cast<std::uint64_t>(negative_) << kSignPlace |
                                 ((field & MaskIf(significand_ != 0)) + kept));
  }

  // Truncated towards zero.
  explicit constexpr operator std::int32_t() const {
    if (exponent_ <= -kExtendedBits) return 0;  // zeros among them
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

  // Steps of the computation that end in a double, each exactly the chain
  // of operations its name says (every operation rounded to 64 bits, then
  // the conversion to a double), on every operand of the domain above; they
  // are computed in one go where the operands allow it (see the comment at
  // their definitions for why that gives the same bits), else by the chain.
  //
  // double(PortableExtended(a) * b − PortableExtended(n)): the schedule's
  // product less its subtrahend, in one go. Requires a zero or a normal
  // double, b positive, a × b not rounding up to a power of two
  // (ProductRoundingMayCarry(b) false), |a × b| < 2^64 and, unless a is
  // zero, |a × b| ≥ 2^-936, else b.Exponent() from −1000 to 900; and n = 0,
  // or a positive and n at most a × b as rounded to 64 bits.
  static double ProductMinusToDouble(double a, const PortableExtended& b, std::uint32_t n);
  // Whether the 64-bit rounding of a × b carries into the next power of two
  // for some normal double a.
  static constexpr bool ProductRoundingMayCarry(const PortableExtended& b);
  // double(PortableExtended(a) / PortableExtended(d)), d not zero.
  static double QuotientToDouble(double a, std::int32_t d);
  // double(PortableExtended(c) * PortableExtended(t) + PortableExtended(u)).
  static double ProductPlusToDouble(std::int32_t c, double t, double u);

  // +0 and −0 are equal.
  friend constexpr bool operator==(const PortableExtended& a, const PortableExtended& b) {
    return Compare(a, b) == 0;
  }
  friend constexpr std::weak_ordering operator<=>(const PortableExtended& a,
                                                  const PortableExtended& b) {
    return Compare(a, b) <=> 0;
  }

 private:
  using Wide = Uint128;

  // The format's significand and a double's fields, by their widths.
  static constexpr int kExtendedBits = 64;                          // significant bits here
  static constexpr int kFractionBits = 52;                          // a double's stored fraction
  static constexpr int kDoubleBits = kFractionBits + 1;             // with the hidden bit
  static constexpr int kDroppedBits = kExtendedBits - kDoubleBits;  // 11: rounded off to a double
  static constexpr int kFieldBits = 11;                             // a double's exponent field
  static constexpr int kSignPlace = kFractionBits + kFieldBits;     // 63: a double's sign bit
  static_assert(kSignPlace + 1 == 64, "sign, field and fraction fill a double's 64 bits");
  static constexpr std::uint64_t kFieldMask = (std::uint64_t{1} << kFieldBits) - 1;  // 0x7ff
  static constexpr std::int32_t kDoubleBias = 1023;  // the field of 1.0
  // A double's field less this is the exponent of the lowest bit of its
  // 64-bit significand (the 53 bits of a normal one moved to the top).
  static constexpr std::int32_t kExtendedBias = kDoubleBias + kExtendedBits - 1;  // 1086
  // The exponent of a subnormal double's last place, 2^-1074 (field 0
  // stands for the exponent of field 1).
  static constexpr std::int32_t kSubnormalLastPlace = 1 - kDoubleBias - kFractionBits;

  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kSignBit = std::uint64_t{1} << kSignPlace;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;

  // ScaledToDouble's range of exponents. What it needs: 2^exponent normal
  // (so is every result, at least that), 2^(exponent + 1) normal (the
  // scale), and no result, at most 2^(exponent + 64), beyond 2^1023.
  static constexpr std::int32_t kScaledLeast = -1000;
  static constexpr std::int32_t kScaledMost = 900;
  static_assert(kScaledLeast + kDoubleBias >= 1, "2^kScaledLeast is normal");
  static_assert(kScaledMost + 1 + kDoubleBias <= static_cast<std::int32_t>(kFieldMask) - 1,
                "2^(kScaledMost + 1) is normal");
  static_assert(kScaledMost + kExtendedBits <= kDoubleBias, "results stay finite");

  // ProductPlusToDouble's constants, each tied to the sentence of its proof.
  // (1) |c| below this keeps c × t within 64 bits: 2^(64 − 53).
  static constexpr std::int32_t kFactorLimit = std::int32_t{1} << kDroppedBits;  // 2048
  // QuotientToDouble (2): |d| below this, 2^(64 − 53), divides in one go.
  static constexpr std::int32_t kDivisorLimit = std::int32_t{1} << kDroppedBits;
  // (4) u's last place above the sum's units.
  static constexpr int kUnitsBelowU = 74;
  // (4) Where u's top bit lies in the 128-bit sum: two below the top.
  static constexpr int kUTopBit = kFractionBits + kUnitsBelowU;
  static_assert(kUTopBit == 128 - 2, "u's top bit at 126, room for a sum up to 2^128");
  // (9) u's field less this (less one more for a top bit at 126) is the
  // exponent of the last place of the sum's leading 64 bits.
  static constexpr std::int32_t kScaleBias = kDoubleBias + kFractionBits + kUnitsBelowU - 64;
  // (10) u's fields whose sums ScaledToDouble converts, for either top bit.
  static constexpr std::int32_t kLeastScalableField = kScaleBias + kScaledLeast + 1;
  static constexpr std::int32_t kMostScalableField = kScaleBias + kScaledMost;
  static_assert(kScaleBias == 1085 && kLeastScalableField == 86 && kMostScalableField == 1985,
                "the figures the proof of ProductPlusToDouble states");
  // (5) A subnormal t's field 0 gives the wrong last place; the range keeps
  // every such t at least one place below the units, so it goes by the chain.
  static_assert(kLeastScalableField > kUnitsBelowU);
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

  // The three steps by their chains of operations, out of line: the
  // operands the steps leave to them are rare.
  static double QuotientByOperations(double a, std::int32_t d);
  static double ProductPlusByOperations(std::int32_t c, double t, double u);

  // The 53-bit significand of a double with its hidden bit, an integer
  // (0 for a zero; a subnormal's lacks the hidden bit).
  static constexpr std::uint64_t IntegerSignificand(std::uint64_t bits) {
    return (bits & kFractionMask) |
           static_cast<std::uint64_t>((bits >> kFractionBits & kFieldMask) != 0) << kFractionBits;
  }

  // ±whole × 2^exponent rounded once to a double, for kScaledLeast ≤
  // exponent ≤ kScaledMost (−1000 to 900: so that 2^exponent and
  // 2^(exponent + 1) are normal doubles and nothing overflows). A whole
  // number below 2^63 converts to a double rounded to nearest even; from
  // 2^63 on it is halved first with its lowest bit kept as a sticky bit,
  // which rounds the same: its rounding bit lies 10 places above, so the
  // halved value has the same rounding bit, the same bit before it and a
  // nonzero rest exactly where the whole one has. Scaling by a power of two
  // is exact in the normal range.
  static double ScaledToDouble(bool negative, std::uint64_t whole, std::int32_t exponent) {
    const std::uint64_t top = whole >> 63;
    const auto halved = static_cast<std::int64_t>(whole >> top | (whole & top));
    const auto scale = std::bit_cast<double>(
        static_cast<std::uint64_t>(negative) << kSignPlace |
        static_cast<std::uint64_t>(exponent + static_cast<std::int32_t>(top) + kDoubleBias)
            << kFractionBits);
    return static_cast<double>(halved) * scale;
  }

  std::uint64_t significand_ = 0;          // the top bit set, or 0 for a zero
  std::int32_t exponent_ = kZeroExponent;  // of the significand's lowest bit
  bool negative_ = false;
};

// (1) The product is formed and rounded to 64 bits as operator* does, which
// gives P = m × 2^e with 2^63 ≤ m < 2^64, or m = 0 for a zero a; a zero a
// is given the field of 1 (kDoubleBias), which its zero product keeps.
// (2) Where n is 0 the difference is P itself (x − 0 keeps the sign of x,
// −0 included). (3) Otherwise P is positive and |P| < 2^64 makes e ≤ 0, so
// n is a whole multiple of P's last place, and n ≥ 1 makes e ≥ −63: P − n =
// (m − n × 2^-e) × 2^e with 0 ≤ m − n × 2^-e < 2^64, which the 64-bit
// rounding leaves as it is (an exact zero difference is +0, as to nearest).
// (4) So one rounding is left, of that whole number to a double, which
// ScaledToDouble does for e in its range: 2^-936 ≤ |P| < 2^64 puts e from
// −999 to 0; for a zero a, e is b's Exponent(), in range for any b near 1
// (the rates lie from 2^-4 to 1).
inline double PortableExtended::ProductMinusToDouble(double a, const PortableExtended& b,
                                                     std::uint32_t n) {
  const auto bits = std::bit_cast<std::uint64_t>(a);
  const Wide product =
      static_cast<Wide>(IntegerSignificand(bits) << kDroppedBits) * b.significand_;  // (1)
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  const std::uint64_t shift = ~high >> 63;  // as operator*
  const std::uint64_t kept = high << shift | (low >> 63 & shift);
  const std::uint64_t rounded = kept + RoundUp(kept, low << shift);  // no carry (required)
  auto biased = static_cast<std::int32_t>(bits >> kFractionBits & kFieldMask);
  biased += static_cast<std::int32_t>(biased == 0) * kDoubleBias;  // (1)
  const std::int32_t exponent =
      biased - kExtendedBias + b.exponent_ + 64 - static_cast<std::int32_t>(shift);
  const auto places = static_cast<std::uint32_t>(-exponent) & 63;  // (3) −e, 0 to 63
  return ScaledToDouble(bits >> kSignPlace != 0, rounded - (std::uint64_t{n} << places),
                        exponent);  // (4)
}

constexpr bool PortableExtended::ProductRoundingMayCarry(const PortableExtended& b) {
  // For a 64-bit significand x of a normal double (its lowest 11 bits 0)
  // the product x × B carries exactly where its leading 64 bits are all
  // ones and the rest reaches the half (a tie rounds the odd ones up): the
  // product lies in [2^127 − 2^62, 2^127) or [2^128 − 2^63, 2^128). A window
  // holds such a product if the least multiple of B × 2^11 in it comes from
  // a significand below 2^53.
  const Wide step = static_cast<Wide>(b.significand_) << 11;
  if (step == 0) return false;
  const auto lands_in = [step](Wide first, Wide last) {  // some multiple, first to last
    const Wide multiple = first / step + static_cast<Wide>(first % step != 0);
    return multiple < (Wide{1} << 53) && multiple <= last / step;
  };
  return lands_in((Wide{1} << 127) - (Wide{1} << 62), (Wide{1} << 127) - 1) ||
         lands_in(~Wide{0} - (Wide{1} << 63) + 1, ~Wide{0});
}

// (1) Rounding the exact quotient q = a / d to 64 bits and then to 53 gives
// what rounding it once to 53 gives unless the first rounding lands on a
// midpoint M between two doubles that q is not. (2) For 1 ≤ |d| < 2^11
// (kDivisorLimit, 2^(64 − 53)) it cannot: let M be such a midpoint, an odd
// multiple of 2^k in the binade of q, where doubles are multiples of
// 2^(k+1). (3) As |a| ≥ |q|, a is a multiple of 2^(k+1) too, so a − d × M,
// if not 0, is at least 2^k in magnitude, (4) and q lies at least 2^k / |d|
// > 2^(k−11) from M, beyond the 2^(k−11) within which the 64-bit rounding
// (whose last place there is 2^(k−10)) gives M. (5) So the double division,
// correctly rounded like every IEEE operation, gives the same, signed zeros
// included. (6) Larger divisors go the way of the operations.
inline double PortableExtended::QuotientToDouble(double a, std::int32_t d) {
  // (6) |d| ≥ 2^11: d + 2^11 − 1 is 0 to 2^12 − 2 just for |d| < 2^11.
  if (static_cast<std::uint32_t>(d) + (kDivisorLimit - 1) >= 2 * kDivisorLimit - 1) [[unlikely]]
    return QuotientByOperations(a, d);
  return a / static_cast<double>(d);
}

// Let A = c × t, and 2^e the last place of u (e = u's field − 1075).
// (1) For |c| < 2^11 (kFactorLimit) A has at most 53 + 11 = 64 significant
// bits: `product`, |c| times t's 53-bit significand, holds it exactly, as
// the chain's product does; a larger |c| goes by the chain.
// (2) Where u is zero the sum is A or, where A is a zero too, a zero that
// is −0 only where both are (to nearest): zeros of opposite signs go by the
// chain; otherwise one rounding is left, of A to a double, which the double
// product c × t, A rounded once, gives too. The rest is for a nonzero u.
// (3) The sum adds magnitudes where A has u's sign or is zero; opposite
// signs go by the chain.
// (4) The sum is formed exactly as a whole number of 128 bits in units of
// 2^(e − 74) (kUnitsBelowU), which puts u's top bit at bit 52 + 74 = 126
// (kUTopBit); u's hidden bit is taken as set, which (10) makes true.
// (5) For a normal t, A's last place lies shift = t's field − u's field + 74
// places above the units. An A below the units (shift < 0, above 127 as an
// unsigned number) need not be a whole number of them, and one 128 places or
// more above does not fit: both go by the chain unless A is zero. A
// subnormal t, whose field 0 says 2^-1075 for its last place 2^-1074, is
// always among the first: (10) makes u's field at least 86 > 74.
// (6) Placed `shift` places up, A keeps all its bits for shift ≤ 64 (A <
// 2^64); for 64 < shift ≤ 127 it loses those of `product` from bit
// 128 − shift on, so a nonzero product >> (128 − shift) goes by the chain.
// (7) u's part alone is at least 2^126, so the sum's top bit is bit 126 or
// 127 unless the sum reaches 2^128, where the high word carries out and
// ends below u's part: that goes by the chain.
// (8) Moved up one place where bit 127 is clear (top_clear), the leading 64
// bits `kept` and the rest round to 64 bits as the addition rounds them.
// (9) A carry of that rounding into the next power of two (kept = 2^64 − 1
// rounding up) goes by the chain. Otherwise the sum as the addition gives
// it is `rounded` × 2^(u's field − 1085 − top_clear): kept's last place is
// 2^64 units (2^63 where top_clear), and 1085 (kScaleBias) = 1023 + 52 +
// 74 − 64.
// (10) That is converted once more, to a double, as ScaledToDouble does it
// (by the same rounding as operator double), whose exponent u's field −
// 1085 − top_clear must lie from −1000 to 900: 86 ≤ u's field ≤ 1985
// (kLeastScalableField = 1085 − 1000 + 1, kMostScalableField = 1085 + 900)
// makes it so for top_clear 0 or 1; other u go by the chain.
// (11) The bounds keep a margin. The conversion itself needs the scale
// 2^(exponent + 1) normal and the result, 2^(exponent + 63) to
// 2^(exponent + 64), normal and finite: −1023 ≤ exponent ≤ 959, so 63 ≤ u's
// field ≤ 2044; and (5) as argued needs u's field ≥ 75. That leaves 11
// fields below and 59 above; a narrower range only sends more operands to
// the chain, which gives the chain's bits, so the margin cannot change a
// result.
// (12) The conversion is the same multiplication as c × t in (2): a whole
// number, converted, times a power of two.
inline double PortableExtended::ProductPlusToDouble(std::int32_t c, double t, double u) {
  const auto t_bits = std::bit_cast<std::uint64_t>(t);
  const auto u_bits = std::bit_cast<std::uint64_t>(u);
  const std::uint64_t factor =
      c < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
  const std::uint64_t product = factor * IntegerSignificand(t_bits);   // (1) exact for small |c|
  const std::uint64_t addend = (u_bits & kFractionMask) | kHiddenBit;  // (4)
  const auto t_field = static_cast<std::int32_t>(t_bits >> kFractionBits & kFieldMask);
  const auto u_field = static_cast<std::int32_t>(u_bits >> kFractionBits & kFieldMask);
  const auto shift = static_cast<std::uint32_t>(t_field - u_field + kUnitsBelowU);  // (5)
  const auto placed = static_cast<Wide>(product) << (shift & 127);                  // (6)
  const auto low = static_cast<std::uint64_t>(placed);
  const std::uint64_t high =  // (7) u's part lies in the high word only
      static_cast<std::uint64_t>(placed >> 64) + (addend << (kUnitsBelowU - 64));
  const std::uint64_t top_clear = ~high >> 63;  // (8) as operator*
  const std::uint64_t kept = high << top_clear | (low >> 63 & top_clear);
  const std::uint64_t up = RoundUp(kept, low << top_clear);
  const std::uint64_t rounded = kept + up;
  // (10) As ScaledToDouble for a top bit set: rounded / 2 with its lowest
  // bit kept, times 2^(1 + the last place of `kept`, 2^64 or 2^63 units).
  const auto halved = static_cast<std::int64_t>(rounded >> 1 | (rounded & 1));
  const std::uint64_t scale =
      (u_bits & kSignBit) | static_cast<std::uint64_t>(u_field - kScaleBias + 1 + kDoubleBias -
                                                       static_cast<std::int32_t>(top_clear))
                                << kFractionBits;
  const bool t_negative = (c < 0) != (t_bits >> kSignPlace != 0);
  const bool u_negative = u_bits >> kSignPlace != 0;
  const bool u_zero = (u_bits & ~kSignBit) == 0;
  const bool unfused = ((t_negative != u_negative) & (product != 0)) |  // (3)
                       (static_cast<std::uint32_t>(u_field - kLeastScalableField) >
                        kMostScalableField - kLeastScalableField) |                 // (10)
                       ((shift > 127) & (product != 0)) |                           // (5)
                       ((shift > 64) & ((product >> ((128 - shift) & 63)) != 0)) |  // (6)
                       (high < (addend << (kUnitsBelowU - 64))) |                   // (7)
                       (rounded < up);                                              // (9)
  const bool zeros_differ = (t_negative != u_negative) & (product == 0);            // (2)
  if ((factor >= kFactorLimit) | (zeros_differ & u_zero) | (unfused & !u_zero)) [[unlikely]]
    return ProductPlusByOperations(c, t, u);  // (1), (2), and (3) to (10) for a nonzero u
  // (2) Where u is zero, c × t itself.
  const std::uint64_t by_product = MaskIf(u_zero);
  const auto whole = static_cast<std::int64_t>((static_cast<std::uint64_t>(c) & by_product) |
                                               (static_cast<std::uint64_t>(halved) & ~by_product));
  return static_cast<double>(whole) *
         std::bit_cast<double>((t_bits & by_product) | (scale & ~by_product));
}

}  // namespace kavrel
