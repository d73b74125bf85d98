// Conversions between the UTF-8 the backend speaks and the UTF-16 units that
// cross the engine boundary. Only the Basic Multilingual Plane travels: a
// character outside it cannot be represented in one unit. The one exception
// is a custom phrase, which the engine only stores and hands back: it may
// hold such a character as a surrogate pair.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

// Decodes UTF-8; false when the text holds a character outside the BMP or a
// malformed sequence (out is then unspecified).
bool utf8ToUtf16(std::string_view in, std::u16string& out);
std::u16string utf8ToUtf16Lossy(std::string_view in);  // drops what cannot be carried
std::string utf16ToUtf8(std::u16string_view in);
// Reads `len` units from a caller's buffer (null or negative length: empty).
std::u16string fromUnits(const uint16_t* units, int32_t len);
// The custom-phrase file's bytes: a byte-order mark FF FE, then the units
// little-endian.
std::string utf16LeFile(std::u16string_view text);

// True when every unit is a BMP character other than CR or LF, a
// surrogate or a private-use character.
bool isPlainBmpText(std::u16string_view text);
// The same, except that characters beyond the BMP are allowed as well-formed
// surrogate pairs (a lone surrogate is not).
bool isPlainText(std::u16string_view text);
// Number of characters of a UTF-8 text.
size_t utf8Length(std::string_view text);
// The characters of a UTF-8 text, one string each.
std::vector<std::string> splitUtf8Chars(std::string_view text);

// Copies text into a fixed buffer of `capacity` units, zero-terminated.
// False (buffer left empty) when the text does not fit.
bool copyToBuffer(std::u16string_view text, uint16_t* buffer, size_t capacity);

}  // namespace zorath
