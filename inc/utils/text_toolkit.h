// Small text helpers shared by the module, its settings and its protocols:
// trimming with a named set of characters and decimal integer reading. Every
// caller states which set it trims and how strict a number must be, so two
// readers of the same value cannot quietly disagree.
#pragma once

#include <string>
#include <string_view>

namespace textkit {

// Blanks of the line formats: space, tab, CR and LF.
constexpr std::string_view kBlanks = " \t\r\n";
// What std::isspace accepts in the C locale: the blanks, vertical tab and
// form feed.
constexpr std::string_view kCSpaces = " \t\n\v\f\r";

// The text without its leading and trailing run of bytes from `set`.
std::string trimmed(std::string_view text, std::string_view set = kBlanks);

// The whole text as a decimal int: an optional sign, then digits only,
// nothing before or after. False (out untouched) otherwise or when the value
// does not fit an int.
bool parseInt(const std::string& text, int* out);

enum class IntRead { Ok, NoNumber, OutOfRange };
// A leading decimal int as strtol reads it: leading white space and a sign
// allowed, anything after the digits ignored. NoNumber leaves out untouched;
// OutOfRange stores the nearest int.
IntRead readLeadingInt(const std::string& text, int* out);

}  // namespace textkit
