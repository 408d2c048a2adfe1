// Code page 932 (Shift-JIS with the Windows extensions) to and from UTF-8.
//
// All texts of the program are held as CP932 bytes; the conversion to and
// from Unicode goes through the C library's iconv converter, never through a
// table of our own. Byte lengths of characters follow from the lead byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsCp932LeadByte(unsigned char byte);

// True for a byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC).
bool IsCp932TrailByte(unsigned char byte);

// Length in bytes (1 or 2) of the character that starts at text[pos]: 2 for a
// lead byte followed by a trail byte, else 1 (a lone lead byte counts 1).
int Cp932CharLength(std::string_view text, std::size_t pos);

// Decodes CP932 bytes to UTF-8. Every character that does not decode (an
// unassigned code, a lone lead byte) becomes one U+FFFD per character.
std::string Cp932ToUtf8(std::string_view cp932);

// Encodes UTF-8 text as CP932. Returns nothing when a character has no CP932
// code or the input is not valid UTF-8.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

}  // namespace kavrel
