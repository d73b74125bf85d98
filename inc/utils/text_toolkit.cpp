/*
 * Trims text and reads decimal integers for callers that name their own trim set or strictness.
 * Both integer readers share one strtoll-based helper that reports the result and where reading
 * stopped; the strict one rejects leftovers, the lenient one ignores them. No state is kept
 * between calls.
 */
#include "text_toolkit.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace textkit {
namespace {

// strtol's reading with its end; `end` is null when no digit was read.
IntRead readInt(const std::string& text, int* out, const char** end) {
    const char* begin = text.c_str();
    char* stop = nullptr;
    // strtoll sets errno only on failure, so an old ERANGE would spoil a good value.
    errno = 0;
    const long long value = std::strtoll(begin, &stop, 10);
    if (stop == begin) {
        *end = nullptr;
        return IntRead::NoNumber;
    }
    *end = stop;
    // Values between the int and long long ranges raise no ERANGE, so 3000000000 is caught by the
    // comparison and stored as INT_MAX.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        *out = value < 0 ? INT_MIN : INT_MAX;
        return IntRead::OutOfRange;
    }
    *out = static_cast<int>(value);
    return IntRead::Ok;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr unsigned char kIdeographicSpaceByte = 0xA1;  // GBK A1 A1

}  // namespace

std::string trimmed(std::string_view text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(set) - first + 1));
}

// Walks forward because, seen from the end, a byte does not show whether it is the second half of
// a character.
std::string trimmedGbk(std::string_view text, std::string_view set) {
    size_t first = text.size();
    size_t lastEnd = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t width = 1;
        bool content;
        // A high byte at the very end has no partner and is tested against `set` alone.
        if ((c & 0x80) && i + 1 < text.size()) {
            width = 2;
            content = !(c == kIdeographicSpaceByte && static_cast<unsigned char>(text[i + 1]) == kIdeographicSpaceByte);
        } else {
            content = set.find(text[i]) == std::string_view::npos;
        }
        if (content) {
            if (first == text.size()) first = i;
            lastEnd = i + width;
        }
        i += width;
    }
    if (first == text.size()) return std::string();
    return std::string(text.substr(first, lastEnd - first));
}

bool parseInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    const char head = text[0];
    // strtoll would skip leading white space; this refuses it.
    if (head != '-' && head != '+' && !isDigit(head)) return false;
    int value = 0;
    const char* end = nullptr;
    // Comparing with the full size also refuses "12x" and a number followed by a NUL byte.
    if (readInt(text, &value, &end) != IntRead::Ok || end != text.c_str() + text.size()) return false;
    *out = value;
    return true;
}

IntRead readLeadingInt(const std::string& text, int* out) {
    const char* end = nullptr;
    return readInt(text, out, &end);
}

}  // namespace textkit
