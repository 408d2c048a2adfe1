/*
 * Rewrites text for output in two independent ways: escaping control bytes, and repairing UTF-8.
 * The escaping functions share one control test and one hex writer, and pass bytes from 0x80 up
 * unchanged, so they repair no encoding. WellFormedUtf8 walks sequence by sequence, steered by the
 * sign of SequenceLength's result, and leaves control characters in place.
 */
#include "platform/text/TextEscapes.h"

namespace kavrel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kHex[] = "0123456789ABCDEF";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

void AppendHexEscape(unsigned char byte, std::string& out) {
  out += "\\x";
  // Byte 0x1B gives digits 1 and 11, hence \x1B.
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the well-formed sequence at the start of `text`, or the
// negated length of its maximal ill-formed part (at least 1).
int SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed ranges exclude overlong forms (E0, F0), surrogates (ED) and values above
    // U+10FFFF (F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= text.size()) return -i;
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    const bool fits = i == 1 ? byte >= low && byte <= high : IsContinuation(byte);
    // The offending byte is not counted: E3 41 returns -1, so 41 is read afresh as "A".
    if (!fits) return -i;
  }
  return length;
}

}  // namespace

void AppendEscapedEcho(std::string_view text, std::string& out) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      AppendHexEscape(byte, out);
    } else {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
  }
}

std::string EscapedEcho(std::string_view text) {
  std::string out;
  AppendEscapedEcho(text, out);
  return out;
}

std::string EscapedControls(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      AppendHexEscape(byte, out);
    } else {
      // Backslashes stay single here, so text already escaped is not escaped twice.
      out += c;
    }
  }
  return out;
}

std::string WellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const int length = SequenceLength(text);
    if (length > 0) {
      out.append(text.substr(0, static_cast<std::size_t>(length)));
    } else {
      out += kReplacement;
    }
    // Either sign removes at least one byte, so the loop ends.
    text.remove_prefix(static_cast<std::size_t>(length > 0 ? length : -length));
  }
  return out;
}

}  // namespace kavrel
