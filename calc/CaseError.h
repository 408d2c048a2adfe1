// Why a case or a line of --batch has no results: a code from a fixed list
// of ASCII names, for programs, and a message for people.
#pragma once

#include <string>
#include <string_view>

namespace kavrel {

// The codes, as the formats for programs give them under "error_code".
namespace error_code {
inline constexpr std::string_view kEmptyField = "empty_field";
inline constexpr std::string_view kInvalidSpouse = "invalid_spouse";
inline constexpr std::string_view kInvalidChildren = "invalid_children";
inline constexpr std::string_view kInvalidProperty = "invalid_property";
inline constexpr std::string_view kTextTooLong = "text_too_long";
inline constexpr std::string_view kTextNotCp932 = "text_not_cp932";
inline constexpr std::string_view kTextHasNul = "text_has_nul";
inline constexpr std::string_view kWrongFieldCount = "wrong_field_count";
inline constexpr std::string_view kUnclosedQuote = "unclosed_quote";
inline constexpr std::string_view kLineTooLong = "line_too_long";
inline constexpr std::string_view kInputNotText = "input_not_text";
}  // namespace error_code

struct CaseError {
  std::string_view Code;  // one of error_code; empty for no error
  std::string Message;    // UTF-8

  explicit operator bool() const { return !Code.empty(); }
};

}  // namespace kavrel
