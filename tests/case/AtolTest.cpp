// The conversion of a precondition text to a number, and the white space it
// skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tax/Atol.h"

namespace kavrel {
namespace {

TEST(Atol, Table) {
  const struct {
    const char* Text;
    std::int32_t Value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"1", 1},
      {"100000", 100000},
      {"9999999", 9999999},
      {"007", 7},
      {" 5", 5},
      {"\t\n\v\f\r 42", 42},  // the white-space bytes 9-13 and 32
      {"12 3", 12},           // the rest of the text is ignored
      {"12ab", 12},
      {"+5", 5},
      {"-5", -5},
      {" -9", -9},
      {"+", 0},
      {"-", 0},
      {"+-5", 0},  // one sign only
      {"- 5", 0},  // no blank after the sign
      {"abc", 0},
      {"a1", 0},
      {"0x1A", 0},
      {"\x82\x54", 0},   // full-width 5 is no digit
      {"3\x82\x54", 3},  // and ends the number
      {"\xA0"
       "5",
       0},  // 0xA0 is no white space
      {"\x85"
       "5",
       0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::numeric_limits<std::int32_t>::min()},  // 32-bit, wrapping
      {"4294967301", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(atol(c.Text), c.Value) << '"' << c.Text << '"';
}

// Every byte value, held as an unsigned char and as a plain char (negative
// from 0x80 on here): white space exactly for 9-13 and 32.
TEST(IsWhiteSpace, ExactlyTheBytesNineToThirteenAndThirtyTwo) {
  for (int value = 0; value < 256; ++value) {
    const bool expected = value == 32 || (value >= 9 && value <= 13);
    const auto byte = static_cast<unsigned char>(value);
    EXPECT_EQ(IsWhiteSpace(byte), expected) << value;
    EXPECT_EQ(IsWhiteSpace(static_cast<char>(byte)), expected) << value;
  }
}

}  // namespace
}  // namespace kavrel
