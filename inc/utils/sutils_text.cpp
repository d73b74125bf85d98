// Text helpers of sutils.h: trimming, splitting, replacing, wildcard match.
#include "sutils.h"

#include <algorithm>
#include <cstring>

#include "text_toolkit.h"

namespace sp {

namespace {

// The control characters and `trim_char`, through the toolkit's one trim.
std::string trimmed_copy(std::string_view text, char trim_char, bool double_byte) {
    // Built from a view that carries its length, so the NUL at its start does not cut the set
    // short.
    std::string set(textkit::kControls);
    set += trim_char;
    return double_byte ? textkit::trimmedGbk(text, set) : textkit::trimmed(text, set);
}

}  // namespace

// Requiring a second byte lets callers step by two without passing the terminator.
bool is_quanjiao(const char* text) {
    return text && (static_cast<unsigned char>(text[0]) & 0x80) && text[1] != '\0';
}

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Copies at most count - 1 characters and terminates the result: "abcdef" with count 4 gives
// "abc". memmove lets the two ranges overlap; when they start at the same place, the text is just
// cut to fit.
char* strsncpy(char* dst, const char* src, size_t count) {
    if (!dst || count == 0) return dst;
    if (!src) {
        dst[0] = '\0';
        return dst;
    }
    if (dst != src) {
        size_t n = 0;
        while (n + 1 < count && src[n] != '\0') ++n;
        std::memmove(dst, src, n);
        dst[n] = '\0';
    } else {
        dst[count - 1] = '\0';
    }
    return dst;
}

const char* strchr(const char* s, int c) { return std::strchr(s, c); }
int strcmp(const char* a, const char* b) { return std::strcmp(a, b); }

int trim_str(char* text, char trim_char, bool double_byte) {
    if (!text) return 0;
    const std::string t = trimmed_copy(text, trim_char, double_byte);
    // Trimming never lengthens the text, so the result fits where it came from.
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
    return static_cast<int>(t.size());
}

int trim_str(std::string& text, char trim_char, bool double_byte) {
    text = trimmed_copy(text, trim_char, double_byte);
    return static_cast<int>(text.size());
}

// Runs one pass per character in the order of `trim_set`, not one pass with the whole set: with "
// -", the text "- x" keeps its blank in the first pass and ends as " x" after the second. A null
// or empty set trims blanks.
int trim_str(std::string& text, const char* trim_set, bool double_byte) {
    if (!trim_set || !*trim_set) return trim_str(text, ' ', double_byte);
    int len = static_cast<int>(text.size());
    for (const char* c = trim_set; *c; ++c) len = trim_str(text, *c, double_byte);
    return len;
}

namespace detail {

// Appends the fields to `out` and returns 0; an empty text adds none. With quote support, a
// separator between quotes does not cut: `a,"b,c",d` gives three fields, and `trim_quote` turns
// the middle one into `b,c`. An unclosed quote reaches to the end of the text.
int split_fields(const char* text, std::vector<std::string>& out, const char* separators,
                 const split_options& o) {
    if (!text || !*text) return 0;
    if (!separators) separators = "";
    const size_t n = std::strlen(text);

    auto emit = [&](size_t begin, size_t end) {
        std::string field(text + begin, std::min(end - begin, o.max_field));
        // Quotes go before blanks are trimmed, so blanks just inside them are trimmed too, while a
        // field with a blank before its opening quote keeps its quotes.
        if (o.supp_quote && o.trim_quote && !field.empty() && is_quote(field[0])) {
            const char q = field[0];
            field.erase(0, 1);
            if (!field.empty() && field.back() == q) field.pop_back();
        }
        // `ignore_blank` trims even without `trim`, so the fields that remain come out trimmed as
        // well.
        if (o.trim || o.ignore_blank) trim_str(field, ' ', o.supp_quanjiao);
        if (o.ignore_blank && field.empty()) return;
        out.push_back(std::move(field));
    };

    size_t start = 0;
    char quote = 0;
    size_t i = 0;
    while (i < n) {
        // The second byte of a double-byte character can equal a separator or a quote, so both
        // bytes are passed over together, before either test.
        if (o.supp_quanjiao && is_quanjiao(text + i)) {
            i += 2;
            continue;
        }
        const char c = text[i];
        if (o.supp_quote) {
            if (quote) {
                if (c == quote) quote = 0;
                ++i;
                continue;
            }
            if (is_quote(c)) {
                quote = c;
                ++i;
                continue;
            }
        }
        if (std::strchr(separators, c)) {
            emit(start, i);
            start = i + 1;
        }
        ++i;
    }
    // The last field has no separator behind it; "a," therefore ends with an empty field unless
    // blank ones are ignored.
    emit(start, n);
    return 0;
}

}  // namespace detail

int split_str(const char* text, std::vector<std::string>& out, const char* separators, bool trim,
              bool ignore_blank, bool supp_quote, bool trim_quote, bool supp_quanjiao) {
    detail::split_options o;
    o.trim = trim;
    o.ignore_blank = ignore_blank;
    o.supp_quote = supp_quote;
    o.trim_quote = trim_quote;
    o.supp_quanjiao = supp_quanjiao;
    return detail::split_fields(text, out, separators, o);
}

int split_str(const std::string& text, std::vector<std::string>& out, const char* separators,
              bool trim, bool ignore_blank, bool supp_quote, bool trim_quote, bool supp_quanjiao) {
    return split_str(text.c_str(), out, separators, trim, ignore_blank, supp_quote, trim_quote,
                     supp_quanjiao);
}

std::string str_replace(const std::string& text, const std::string& search,
                        const std::string& replacement, bool trim) {
    std::string result = text;
    // An empty search text would be found at every position.
    if (!search.empty()) {
        size_t pos = 0;
        while ((pos = result.find(search, pos)) != std::string::npos) {
            result.replace(pos, search.size(), replacement);
            // Goes on behind the inserted text, so replacing "a" with "aa" comes to an end.
            pos += replacement.size();
        }
    }
    if (trim) trim_str(result, ' ', false);
    return result;
}

namespace {

// Byte-wise match of the whole text, case included. '?' takes one byte. After '*', the literal up
// to the next wildcard is looked up at its first place in the rest: for "*.log" and "a.log",
// ".log" is found at 1 and both strings end together.
bool match_from(const char* p, const char* t) {
    while (*p && *t) {
        if (*p == '*') {
            const char* run = p + 1;
            if (!*run) return true;  // a final "*" takes the (non-empty) rest
            const size_t len = std::strcspn(run, "*?");
            if (len > 0) {
                const char* found = std::strstr(t, std::string(run, len).c_str());
                if (!found) return false;
                t = found + len;
            }
            p = run + len;
            continue;
        }
        if (*p != '?' && *p != *t) return false;
        ++p;
        ++t;
    }
    // A final '*' still unread here fails the match, so "a*" takes "ab" but not "a".
    return *p == '\0' && *t == '\0';
}

}  // namespace

bool match_string_i(char* pattern, const char* text) {
    if (!pattern || !text) return false;
    return match_from(pattern, text);
}

bool match_string(const char* pattern, const char* text) {
    if (!pattern || !text) return false;
    return match_from(pattern, text);
}

}  // namespace sp
