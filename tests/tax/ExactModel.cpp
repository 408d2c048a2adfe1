/*
 * Computes tax amounts on 128-bit integers, so that the only rounding is the one done explicitly
 * after each operation. Doubles and integers are turned into a sign, an odd mantissa and a power
 * of two; each operation forms its exact result, or for division a quotient with a note of any
 * remainder, and hands it to one shared rounding step. The schedule and the case computation are
 * built from these operations and go back to a double wherever an amount is stored. Results too
 * wide for the integers throw instead of losing bits.
 */
#include "tests/tax/ExactModel.h"

#include <cmath>
#include <stdexcept>

namespace kavrel::exact {
namespace {

// Two bits short of the type's 128, so that adding two aligned operands of this width cannot
// overflow.
constexpr int kRoom = 126;  // bits an exact intermediate may use

// The number of bits up to the highest one set: 5 gives 3, and 0 gives 0. The halves are tested
// first because __builtin_clzll is undefined for 0.
int BitLength(Uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  if (high != 0) return 128 - __builtin_clzll(high);
  return low != 0 ? 64 - __builtin_clzll(low) : 0;
}

int TrailingZeros(Uint128 value) {  // value != 0
  const auto low = static_cast<std::uint64_t>(value);
  if (low != 0) return __builtin_ctzll(low);
  return 64 + __builtin_ctzll(static_cast<std::uint64_t>(value >> 64));
}

// Moves trailing zero bits into the exponent, so 12 × 2^0 becomes 3 × 2^2. Zero drops its sign and
// exponent. The memberwise == of Binary relies on both.
Binary Normalized(bool negative, Uint128 mantissa, int exponent) {
  if (mantissa == 0) return Binary{};
  const int zeros = TrailingZeros(mantissa);
  return Binary{negative, mantissa >> zeros, exponent + zeros};
}

// Rounds ±(mantissa + δ) × 2^exponent to `bits` bits, where δ is 0 when
// `sticky` is false and lies strictly between 0 and 1 otherwise.
Binary Rounded(bool negative, Uint128 mantissa, int exponent, bool sticky, int bits) {
  const int length = BitLength(mantissa);
  if (length <= bits) {
    // The value is already short enough to be kept whole, yet a part below its last bit is
    // unknown, so no correct rounding can be given.
    if (sticky) throw std::logic_error("too few bits kept for a correct rounding");
    return Normalized(negative, mantissa, exponent);
  }
  // For example 13 (1101) to two bits: kept 3, rest 1, half 2, so it goes down to 3 × 2^2 = 12.
  // For 14 the rest equals the half and kept is odd, so it goes up to 4 × 2^2 = 16.
  const int shift = length - bits;
  Uint128 kept = mantissa >> shift;
  const Uint128 rest = mantissa & ((Uint128{1} << shift) - 1);
  const Uint128 half = Uint128{1} << (shift - 1);
  // With sticky set, a rest equal to the half really lies above it, so it is no tie and goes up.
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  // A carry may make kept one bit longer than `bits`, but it is then a power of two, which
  // normalising reduces to a single bit.
  if (up) ++kept;
  return Normalized(negative, kept, exponent + shift);
}

Binary Negated(Binary value) {
  if (value.Mantissa != 0) value.Negative = !value.Negative;
  return value;
}

// A row applies to shares strictly above its bound: tax = share × rate − subtrahend. The
// subtrahend makes neighbouring rows meet at the bound: at 7000, 10% gives 700 and 15% less 350
// gives 700 as well.
struct Bracket {
  std::int64_t LowerBound;
  std::int64_t RatePercent;
  std::int64_t Subtrahend;
};

// The quick-calculation schedule, from the top; the last row has no bound.
constexpr Bracket kSchedule[] = {
    {1000000, 70, 133550}, {450000, 65, 83550}, {350000, 60, 61050}, {270000, 55, 43550},
    {200000, 50, 30050},   {150000, 45, 20050}, {100000, 40, 12550}, {65000, 35, 7550},
    {40000, 30, 4300},     {25000, 25, 2300},   {14000, 20, 1050},   {7000, 15, 350},
};
constexpr std::int64_t kLowestRatePercent = 10;

// The stored rate: the double nearest to the percentage / 100.
Binary Rate(std::int64_t percent) {
  // Built once, on first use, and indexed by the whole percentage, which must lie within 0 to 100.
  static const auto kRates = [] {
    std::array<Binary, 101> rates{};
    for (std::int64_t i = 0; i <= 100; ++i)
      rates[static_cast<std::size_t>(i)] = FromDouble(NearestDouble(i, 100));
    return rates;
  }();
  return kRates[static_cast<std::size_t>(percent)];
}

}  // namespace

// Takes finite values. frexp gives a fraction from 0.5 up to 1, and scaling it by 2^53 makes it a
// whole number without loss: 1.5 is 0.75 × 2^1 and ends as 3 × 2^-1. −0 becomes the unsigned zero.
Binary FromDouble(double value) {
  if (value == 0) return Binary{};
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  return Normalized(value < 0, mantissa, exponent - 53);
}

Binary FromInteger(std::int64_t value) {
  const bool negative = value < 0;
  // Negated as an unsigned number, since -value would overflow for the least 64-bit integer.
  const Uint128 magnitude =
      negative ? Uint128{0} - static_cast<Uint128>(value) : static_cast<Uint128>(value);
  return Normalized(negative, magnitude, 0);
}

Binary FromParts(bool negative, Uint128 mantissa, int exponent) {
  return Normalized(negative, mantissa, exponent);
}

double ToDouble(const Binary& value) {
  if (value.Mantissa == 0) return 0.0;
  if (BitLength(value.Mantissa) > kDoubleBits) throw std::logic_error("not a double");
  const double magnitude =
      std::ldexp(static_cast<double>(static_cast<std::uint64_t>(value.Mantissa)), value.Exponent);
  return value.Negative ? -magnitude : magnitude;
}

// After a step at 64 bits this is a second rounding, which can differ from rounding the exact
// result once; after a step at 53 bits it changes nothing.
double Store(const Binary& value) {
  return ToDouble(Rounded(value.Negative, value.Mantissa, value.Exponent, false, kDoubleBits));
}

Binary Multiply(const Binary& a, const Binary& b, int bits) {
  if (a.Mantissa == 0 || b.Mantissa == 0) return Binary{};
  // The two lengths added bound the product's: two doubles need at most 106 bits, but two full
  // 64-bit mantissas are refused.
  if (BitLength(a.Mantissa) + BitLength(b.Mantissa) > kRoom)
    throw std::overflow_error("product too wide");
  return Rounded(a.Negative != b.Negative, a.Mantissa * b.Mantissa, a.Exponent + b.Exponent, false,
                 bits);
}

Binary Add(const Binary& a, const Binary& b, int bits) {
  // Zeros are handled before aligning, because their exponent of 0 says nothing about size and
  // could force a needlessly wide shift.
  if (a.Mantissa == 0) return Rounded(b.Negative, b.Mantissa, b.Exponent, false, bits);
  if (b.Mantissa == 0) return Rounded(a.Negative, a.Mantissa, a.Exponent, false, bits);
  // Both operands are brought to the smaller exponent so that their mantissas can be added as
  // integers: 3 × 2^2 + 1 × 2^0 becomes 12 + 1.
  const int exponent = a.Exponent < b.Exponent ? a.Exponent : b.Exponent;
  const int shift_a = a.Exponent - exponent;
  const int shift_b = b.Exponent - exponent;
  if (BitLength(a.Mantissa) + shift_a > kRoom || BitLength(b.Mantissa) + shift_b > kRoom)
    throw std::overflow_error("operands too far apart");
  const Uint128 x = a.Mantissa << shift_a;
  const Uint128 y = b.Mantissa << shift_b;
  if (a.Negative == b.Negative) return Rounded(a.Negative, x + y, exponent, false, bits);
  if (x >= y) return Rounded(a.Negative, x - y, exponent, false, bits);
  return Rounded(b.Negative, y - x, exponent, false, bits);
}

Binary Subtract(const Binary& a, const Binary& b, int bits) { return Add(a, Negated(b), bits); }

Binary Divide(const Binary& a, const Binary& divisor, int bits) {
  if (divisor.Mantissa == 0) throw std::domain_error("division by zero");
  if (a.Mantissa == 0) return Binary{};
  const bool negative = a.Negative != divisor.Negative;
  const Uint128 d = divisor.Mantissa;
  // Widen the dividend so that the quotient keeps two bits beyond `bits`.
  int shift = bits + 2 + BitLength(d) - BitLength(a.Mantissa);
  // A dividend this long already gives a quotient with enough bits.
  if (shift < 0) shift = 0;
  if (BitLength(a.Mantissa) + shift > kRoom) throw std::overflow_error("dividend too wide");
  const Uint128 dividend = a.Mantissa << shift;
  // The remainder counts only as zero or not: it lies below the quotient's last bit, where it can
  // do no more than break an apparent tie.
  return Rounded(negative, dividend / d, a.Exponent - divisor.Exponent - shift, dividend % d != 0,
                 bits);
}

Binary Divide(const Binary& a, std::int64_t divisor, int bits) {
  return Divide(a, FromInteger(divisor), bits);
}

double NearestDouble(std::int64_t numerator, std::int64_t denominator) {
  return ToDouble(Divide(FromInteger(numerator), denominator, kDoubleBits));
}

double TaxOnShare(double share, int bits) {
  for (const Bracket& bracket : kSchedule) {
    // The bounds fall to the lower row: exactly 7000 is taxed at 10%. Zero and negative shares
    // match no row and also end at the lowest rate.
    if (share > static_cast<double>(bracket.LowerBound)) {
      const Binary product = Multiply(FromDouble(share), Rate(bracket.RatePercent), bits);
      // The product stays at `bits` bits until the subtraction; storing it as a double first would
      // add a rounding.
      return Store(Subtract(product, FromInteger(bracket.Subtrahend), bits));
    }
  }
  return Store(Multiply(FromDouble(share), Rate(kLowestRatePercent), bits));
}

std::array<double, 10> CaseAmounts(std::int32_t s, std::int32_t c, std::int32_t p, int bits) {
  const double property = static_cast<double>(p);
  // Widened to 64 bits before adding and multiplying, so that large counts cannot overflow 32
  // bits.
  const double deduction = static_cast<double>((std::int64_t{s} + c) * 9500 + 48000);

  const Binary estate = Subtract(FromDouble(property), FromDouble(deduction), bits);
  const double taxable = estate.Negative ? 0.0 : Store(estate);

  const double spouse_share = s != 0 ? Store(Divide(FromDouble(taxable), 2, bits)) : 0.0;
  const double spouse_tax = TaxOnShare(spouse_share, bits);

  double child_share = 0.0;
  if (c != 0) {
    // With a spouse the children divide the other half. The half is not stored in between, so the
    // two divisions round at `bits` bits and only the share is stored.
    child_share = s == 0 ? Store(Divide(FromDouble(taxable), c, bits))
                         : Store(Divide(Divide(FromDouble(taxable), 2, bits), c, bits));
  }
  const double child_tax = TaxOnShare(child_share, bits);

  // The children's tax is multiplied from the stored tax of one child, and the product is added
  // before anything is stored.
  const Binary sum =
      Add(Multiply(FromInteger(c), FromDouble(child_tax), bits), FromDouble(spouse_tax), bits);
  const double total = Store(sum);
  const double reduction = (total == 0 || s == 0) ? 0.0 : Store(Divide(FromDouble(total), 2, bits));
  const Binary net_difference = Subtract(FromDouble(total), FromDouble(reduction), bits);
  const double net = net_difference.Negative ? 0.0 : Store(net_difference);

  return {property,    deduction, taxable, spouse_share, spouse_tax,
          child_share, child_tax, total,   reduction,    net};
}

std::string ShownText(double amount) {
  // Going through an integer also drops the sign of a small negative amount: −0.4 shows as "0".
  return std::to_string(std::llrint(amount));  // to nearest, ties to even
}

}  // namespace kavrel::exact
