// The two-word 128-bit integers against the compiler's unsigned __int128,
// where it has one: every operation on operands of every length, from one
// bit to 128, so that the carries, the shifts across the words and each
// branch of the division (a one-word divisor below or above the dividend's
// high word, a two-word divisor, the estimate corrected) are met. On a
// 32-bit target the extended formats' tests run on these integers instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "tax/Uint128.h"

#if defined(__SIZEOF_INT128__)

namespace kavrel {
namespace {

__extension__ typedef unsigned __int128 Builtin;

PortableUint128 Portable(Builtin value) {
  return (PortableUint128(static_cast<std::uint64_t>(value >> 64)) << 64) |
         PortableUint128(static_cast<std::uint64_t>(value));
}

Builtin Back(PortableUint128 value) {
  return static_cast<Builtin>(static_cast<std::uint64_t>(value >> 64)) << 64 |
         static_cast<std::uint64_t>(value);
}

// A random value of a random length, 0 to 128 bits, often all ones below
// its top bit or nearly so (where the division's estimates are corrected).
Builtin RandomValue(std::mt19937_64& random) {
  const auto length = static_cast<unsigned>(random() % 129);
  if (length == 0) return 0;
  Builtin value = static_cast<Builtin>(random()) << 64 | random();
  switch (random() % 4) {
    case 0:
      value = ~Builtin{0};
      break;
    case 1:
      value = ~Builtin{0} - (random() & 0xff);
      break;
    default:
      break;
  }
  value >>= 128 - length;
  return value | Builtin{1} << (length - 1);
}

#define EXPECT_SAME(portable, builtin) EXPECT_TRUE(Back(portable) == (builtin)) << #portable

TEST(PortableUint128, EveryOperationAsTheBuiltinType) {
  std::mt19937_64 random(128);
  for (int i = 0; i < 200000; ++i) {
    const Builtin a = RandomValue(random);
    const Builtin b = RandomValue(random);
    const PortableUint128 pa = Portable(a), pb = Portable(b);
    const auto places = static_cast<unsigned>(random() % 128);
    EXPECT_SAME(pa + pb, a + b);
    EXPECT_SAME(pa - pb, a - b);
    EXPECT_SAME(pa * pb, a * b);
    EXPECT_SAME(
        PortableUint128::Product(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b)),
        static_cast<Builtin>(static_cast<std::uint64_t>(a)) * static_cast<std::uint64_t>(b));
    if (b != 0) {
      EXPECT_SAME(pa / pb, a / b);
      EXPECT_SAME(pa % pb, a % b);
    }
    EXPECT_SAME(pa << places, a << places);
    EXPECT_SAME(pa >> places, a >> places);
    EXPECT_SAME(pa & pb, a & b);
    EXPECT_SAME(pa | pb, a | b);
    EXPECT_SAME(pa ^ pb, a ^ b);
    EXPECT_SAME(~pa, ~a);
    EXPECT_EQ(pa < pb, a < b);
    EXPECT_EQ(pa == pb, a == b);
    EXPECT_EQ(static_cast<bool>(pa), a != 0);
    if (HasFailure()) break;
  }
}

// Where the dividend's leading digit equals the normalised divisor's, the
// first estimate of a quotient digit is the base or more, and comes down.
TEST(PortableUint128, ADigitEstimateOfTheBaseOrMoreIsCorrected) {
  const Builtin cases[][2] = {
      {Builtin{0x8000000000000000} << 64, 0x8000000000000001},
      {Builtin{0xffffffff00000000} << 64 | 0x123, 0xffffffff00000001},
      {Builtin{0x00000001ffffffff} << 64 | ~std::uint64_t{0}, 0x0000000200000005},
  };
  for (const auto& [a, b] : cases) {
    EXPECT_SAME(Portable(a) / Portable(b), a / b);
    EXPECT_SAME(Portable(a) % Portable(b), a % b);
  }
}

TEST(PortableUint128, ConversionsAsTheBuiltinOnes) {
  for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-5},
                                   std::numeric_limits<std::int64_t>::min(), std::int64_t{7}}) {
    EXPECT_SAME(PortableUint128(value), static_cast<Builtin>(value));
    EXPECT_SAME(PortableUint128(static_cast<std::int32_t>(value)),
                static_cast<Builtin>(static_cast<std::int32_t>(value)));
  }
  const Builtin wide = static_cast<Builtin>(0x0123456789abcdefULL) << 64 | 0xfedcba9876543210ULL;
  EXPECT_EQ(static_cast<std::uint64_t>(Portable(wide)), 0xfedcba9876543210ULL);
  EXPECT_EQ(static_cast<std::uint32_t>(Portable(wide)), 0x76543210U);
  EXPECT_TRUE(static_cast<bool>(Portable(Builtin{1} << 100)));
  EXPECT_FALSE(static_cast<bool>(PortableUint128(0)));
}

}  // namespace
}  // namespace kavrel

#endif
