// Text as the engine takes it: UTF-16 units of the Basic Multilingual Plane.
// What it gives back may also hold surrogate pairs (custom phrases with a
// character beyond that plane); they are read as the characters they encode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zor_text {

// Units of every text the binding hands the engine, terminator included.
constexpr int kEngineTextUnits = 64;

// Converts UTF-8 into `out` (capacity units, terminator included), stopping
// at the end of the text, at the first CR or LF, or when capacity - 1 units
// are written; writes a zero unit after the last. A byte that starts no
// valid sequence becomes one unit of its own value. Returns the units.
int Utf8ToLine(const std::string& utf8, uint16_t* out, int capacity);

// The units up to the first zero unit (at most `maxUnits`) as UTF-8.
std::string UnitsToUtf8(const uint16_t* units, size_t maxUnits);
std::string ToUtf8(const std::u16string& text);
// The whole text, line breaks included; a character beyond the BMP becomes
// a surrogate pair.
std::u16string FromUtf8(const std::string& utf8);
// The custom-phrase file's bytes for a UTF-8 text: a byte-order mark FF FE,
// then FromUtf8's units little-endian.
std::string Utf16LeFile(const std::string& utf8);

}  // namespace zor_text
