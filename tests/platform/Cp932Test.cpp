// CP932 to and from UTF-8 through the C library's converter.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

TEST(Cp932, TheProgramsTextsRoundTripWithTheirBytes) {
  struct Case {
    const char* Utf8;
    const char* Cp932;
  };
  const Case cases[] = {
      {"相続税額: [無題]", "\x91\x8a\x91\xb1\x90\xc5\x8a\x7a\x3a\x20\x5b\x96\xb3\x91\xe8\x5d"},
      {"課税価格", "\x89\xdb\x90\xc5\x89\xbf\x8a\x69"},
      {"子供１人相続額", "\x8e\x71\x8b\x9f\x82\x50\x90\x6c\x91\x8a\x91\xb1\x8a\x7a"},
      {"千円", "\x90\xe7\x89\x7e"},
      {"ﾌｧｲﾙ:ｵｰﾌﾟﾝ", "\xcc\xa7\xb2\xd9\x3a\xb5\xb0\xcc\xdf\xdd"},
      {"終了してよろしいですか？",
       "\x8f\x49\x97\xb9\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9"
       "\x81\x48"},
      {"%s が\n見つかりません.",
       "%s \x82\xaa\n\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1."},
      // Characters where CP932 differs from plain Shift-JIS.
      {"～①", "\x81\x60\x87\x40"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> encoded = Utf8ToCp932(c.Utf8);
    ASSERT_TRUE(encoded.has_value()) << c.Utf8;
    EXPECT_EQ(*encoded, c.Cp932) << c.Utf8;
    EXPECT_EQ(Cp932ToUtf8(c.Cp932), c.Utf8);
  }
}

TEST(Cp932, CharacterLengthsFollowTheLeadByte) {
  const std::string text = "A\xb6\x82\x50\x81";  // A, half-width ｶ, full-width １, a lone lead byte
  EXPECT_EQ(Cp932CharLength(text, 0), 1);
  EXPECT_EQ(Cp932CharLength(text, 1), 1);
  EXPECT_EQ(Cp932CharLength(text, 2), 2);
  EXPECT_EQ(Cp932CharLength(text, 4), 1);
  EXPECT_EQ(Cp932CharLength("\x82\x0a", 0), 1);  // a lead byte before a line feed
}

TEST(Cp932, UndecodableCharactersBecomeReplacementsAndTheRestIsKept) {
  EXPECT_EQ(Cp932ToUtf8("A\x85\x40"
                        "B"),
            "A\xEF\xBF\xBD"
            "B");                                    // an unassigned code
  EXPECT_EQ(Cp932ToUtf8("A\x82"), "A\xEF\xBF\xBD");  // a lone lead byte at the end
  EXPECT_EQ(Cp932ToUtf8("\x82\x0a"
                        "1"),
            "\xEF\xBF\xBD\n1");  // the line feed survives
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp932, CharactersWithoutACodeAreRefused) {
  EXPECT_FALSE(Utf8ToCp932("税한").has_value());              // Hangul
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80").has_value());  // an emoji
  EXPECT_FALSE(Utf8ToCp932("\xC3").has_value());              // not UTF-8
  EXPECT_EQ(Utf8ToCp932(""), std::string());
}

}  // namespace
}  // namespace kavrel
