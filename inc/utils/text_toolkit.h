// The one set of text helpers of every deliverable: trimming with a named set
// of characters and decimal integer reading. Every caller states which set it
// trims and how strict a number must be, so two readers of the same value
// cannot quietly disagree. The foundation's older interfaces (sp::trim_str,
// TAVO_VEXLELOG::trim_str, the INI reader) trim through these too.
#pragma once

#include <string>
#include <string_view>

namespace textkit {

// Blanks of the line formats: space, tab, CR and LF.
constexpr std::string_view kBlanks = " \t\r\n";
// What std::isspace accepts in the C locale: the blanks, vertical tab and
// form feed.
constexpr std::string_view kCSpaces = " \t\n\v\f\r";

// Every byte below 0x20, NUL included: the control characters.
constexpr std::string_view kControls{"\0\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f"
                                     "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f",
                                     32};

// The text without its leading and trailing run of bytes from `set`.
std::string trimmed(std::string_view text, std::string_view set = kBlanks);
// The same for GBK text: a byte with the high bit set and the byte after it
// are one character, never split and never trimmed, except the ideographic
// space A1 A1, which is trimmed like a byte of `set`.
std::string trimmedGbk(std::string_view text, std::string_view set);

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
