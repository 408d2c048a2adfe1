// Unsigned 128-bit integers. `Uint128` is the compiler's unsigned __int128
// where it has one (64-bit targets), else `PortableUint128`: two 64-bit
// words with the same arithmetic, for 32-bit targets, where g++ lacks the
// built-in type. KAVREL_PORTABLE_UINT128 (the CMake option of that name)
// takes the portable one everywhere, so that a 64-bit build can run the
// whole suite on it.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace kavrel {

// What the built-in type does, for the operations the computation and its
// tests use: arithmetic modulo 2^128, shifts by 0 to 127 places, a divisor
// that must not be zero, conversions from integers as the built-in ones
// (a negative value wraps around) and to narrower ones by keeping the low
// bits.
class PortableUint128 {
 public:
  constexpr PortableUint128() = default;
  template <std::integral T>
  constexpr PortableUint128(T value)  // implicit, as the built-in conversions
      : high_(HighWordOf(value)), low_(static_cast<std::uint64_t>(value)) {}

  template <std::integral T>
  requires(!std::same_as<T, bool>) explicit constexpr operator T() const {
    return static_cast<T>(low_);
  }
  explicit constexpr operator bool() const { return (high_ | low_) != 0; }

  friend constexpr bool operator==(const PortableUint128&, const PortableUint128&) = default;
  // The high word first: declared first, it orders first.
  friend constexpr std::strong_ordering operator<=>(const PortableUint128&,
                                                    const PortableUint128&) = default;

  friend constexpr PortableUint128 operator+(const PortableUint128& a, const PortableUint128& b) {
    const std::uint64_t low = a.low_ + b.low_;
    return Words(a.high_ + b.high_ + static_cast<std::uint64_t>(low < a.low_), low);
  }
  friend constexpr PortableUint128 operator-(const PortableUint128& a, const PortableUint128& b) {
    return Words(a.high_ - b.high_ - static_cast<std::uint64_t>(a.low_ < b.low_), a.low_ - b.low_);
  }
  friend constexpr PortableUint128 operator*(const PortableUint128& a, const PortableUint128& b) {
    const PortableUint128 low = Product(a.low_, b.low_);
    return Words(low.high_ + a.low_ * b.high_ + a.high_ * b.low_, low.low_);
  }
  friend constexpr PortableUint128 operator/(const PortableUint128& a, const PortableUint128& b) {
    return DivMod(a, b).first;
  }
  friend constexpr PortableUint128 operator%(const PortableUint128& a, const PortableUint128& b) {
    return DivMod(a, b).second;
  }

  friend constexpr PortableUint128 operator~(const PortableUint128& a) {
    return Words(~a.high_, ~a.low_);
  }
  friend constexpr PortableUint128 operator&(const PortableUint128& a, const PortableUint128& b) {
    return Words(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr PortableUint128 operator|(const PortableUint128& a, const PortableUint128& b) {
    return Words(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr PortableUint128 operator^(const PortableUint128& a, const PortableUint128& b) {
    return Words(a.high_ ^ b.high_, a.low_ ^ b.low_);
  }

  template <std::integral N>
  friend constexpr PortableUint128 operator<<(const PortableUint128& a, N places) {
    const auto n = static_cast<unsigned>(places);
    if (n == 0) return a;
    if (n >= 64) return Words(a.low_ << (n - 64), 0);
    return Words(a.high_ << n | a.low_ >> (64 - n), a.low_ << n);
  }
  template <std::integral N>
  friend constexpr PortableUint128 operator>>(const PortableUint128& a, N places) {
    const auto n = static_cast<unsigned>(places);
    if (n == 0) return a;
    if (n >= 64) return Words(0, a.high_ >> (n - 64));
    return Words(a.high_ >> n, a.low_ >> n | a.high_ << (64 - n));
  }

  constexpr PortableUint128& operator+=(const PortableUint128& b) { return *this = *this + b; }
  constexpr PortableUint128& operator-=(const PortableUint128& b) { return *this = *this - b; }
  constexpr PortableUint128& operator*=(const PortableUint128& b) { return *this = *this * b; }
  constexpr PortableUint128& operator/=(const PortableUint128& b) { return *this = *this / b; }
  constexpr PortableUint128& operator%=(const PortableUint128& b) { return *this = *this % b; }
  constexpr PortableUint128& operator&=(const PortableUint128& b) { return *this = *this & b; }
  constexpr PortableUint128& operator|=(const PortableUint128& b) { return *this = *this | b; }
  template <std::integral N>
  constexpr PortableUint128& operator<<=(N places) {
    return *this = *this << places;
  }
  template <std::integral N>
  constexpr PortableUint128& operator>>=(N places) {
    return *this = *this >> places;
  }
  constexpr PortableUint128& operator++() { return *this += 1; }
  constexpr PortableUint128& operator--() { return *this -= 1; }

  // The full product of two 64-bit words, from four products of 32 bits.
  static constexpr PortableUint128 Product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & kLowHalf, a1 = a >> 32, b0 = b & kLowHalf, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLowHalf) + (p10 & kLowHalf);  // < 3 × 2^32
    return Words(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & kLowHalf));
  }

 private:
  static constexpr std::uint64_t kLowHalf = 0xffffffff;

  template <std::integral T>
  static constexpr std::uint64_t HighWordOf(T value) {
    if constexpr (std::is_signed_v<T>)
      return value < 0 ? ~std::uint64_t{0} : 0;
    else
      return 0;
  }

  static constexpr PortableUint128 Words(std::uint64_t high, std::uint64_t low) {
    PortableUint128 value;
    value.high_ = high;
    value.low_ = low;
    return value;
  }

  // (high × 2^64 + low) / divisor and its remainder, for high < divisor (so
  // that the quotient fits a word): long division in 32-bit digits with a
  // normalised divisor, each digit estimated from the divisor's leading
  // digit and corrected at most twice.
  static constexpr std::uint64_t DivideWords(std::uint64_t high, std::uint64_t low,
                                             std::uint64_t divisor, std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & kLowHalf;
    const std::uint64_t top = shift == 0 ? high : high << shift | low >> (64 - shift);
    const std::uint64_t rest = low << shift;
    const std::uint64_t n1 = rest >> 32, n0 = rest & kLowHalf;
    const auto digit = [&](std::uint64_t upper, std::uint64_t next) {
      std::uint64_t q = upper / d1;
      std::uint64_t r = upper - q * d1;
      while (q >= kBase || q * d0 > (r << 32 | next)) {
        --q;
        r += d1;
        if (r >= kBase) break;
      }
      return q;
    };
    const std::uint64_t q1 = digit(top, n1);
    const std::uint64_t middle = (top << 32 | n1) - q1 * divisor;
    const std::uint64_t q0 = digit(middle, n0);
    remainder = ((middle << 32 | n0) - q0 * divisor) >> shift;
    return q1 << 32 | q0;
  }

  static constexpr std::pair<PortableUint128, PortableUint128> DivMod(const PortableUint128& a,
                                                                      const PortableUint128& b) {
    std::uint64_t remainder = 0;
    if (b.high_ == 0) {
      const std::uint64_t high = a.high_ / b.low_;
      const std::uint64_t low = DivideWords(a.high_ % b.low_, a.low_, b.low_, remainder);
      return {Words(high, low), PortableUint128(remainder)};
    }
    // A divisor of more than 64 bits: a quotient of one word, estimated from
    // the divisor's leading 64 bits with the dividend halved (so that the
    // division fits), then corrected by at most one.
    const int shift = std::countl_zero(b.high_);
    const PortableUint128 halved = a >> 1;
    const std::uint64_t estimate =
        DivideWords(halved.high_, halved.low_, (b << shift).high_, remainder);
    PortableUint128 quotient = (PortableUint128(estimate) << shift) >> 63;
    if (quotient != 0) --quotient;
    if (a - quotient * b >= b) ++quotient;
    return {quotient, a - quotient * b};
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

#if defined(__SIZEOF_INT128__) && !defined(KAVREL_PORTABLE_UINT128)
__extension__ typedef unsigned __int128 Uint128;
#else
using Uint128 = PortableUint128;
#endif

}  // namespace kavrel
