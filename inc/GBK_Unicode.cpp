/*
 * Converts text between GBK, UTF-8 and wide strings, with zero-terminated 16-bit units as the
 * common middle form. GBK goes through two lookup tables, one for each direction, while UTF-8 is
 * computed by bit shifts. The lower functions fill buffers that the caller must size; the
 * std::string and std::wstring functions at the end allocate large enough buffers and chain the
 * lower ones. Characters that have no counterpart are replaced, not reported as errors.
 */
#include "GBK_Unicode.h"

#include <vector>

#include "gbk_tables.inc"

namespace {

// Binary search on the first column, so the table must be sorted by it in ascending order. Returns
// the row, or -1 when the key is absent; row 0 is a valid hit, so callers must test for a negative
// result.
int find_pair(const unsigned short (*table)[2], int size, unsigned short key) {
    int lo = 0;
    int hi = size - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (table[mid][0] == key) return mid;
        if (table[mid][0] < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int IsGBKCode(unsigned short code) { return find_pair(GBK2UC, GBK2UC_SIZE, code); }
int IsUniCode(unsigned short code) { return find_pair(UC2GBK, UC2GBK_SIZE, code); }

unsigned short GB2Unicode(unsigned short gbcode) {
    const int i = IsGBKCode(gbcode);
    return i < 0 ? GBK_UNMAPPED_UNICODE : GBK2UC[i][1];
}

unsigned short Unicode2GB(unsigned short unicode) {
    const int i = IsUniCode(unicode);
    return i < 0 ? GBK_UNMAPPED_CODE : UC2GBK[i][1];
}

// Writes a NUL after the bytes, so out needs room for up to four. 0x4E2D takes the last branch and
// becomes E4 B8 AD.
int ucs2utf8(unsigned short u, char* out) {
    int n;
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        n = 1;
    } else if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        n = 2;
    } else {
        out[0] = static_cast<char>(0xE0 | (u >> 12));
        out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (u & 0x3F));
        n = 3;
    }
    out[n] = '\0';
    return n;
}

int utf8ucs2(const char* in, unsigned short* out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(in);
    unsigned short u = s[0];
    int used = 1;
    // The checks run left to right and a NUL is not a continuation byte, so a sequence cut off by
    // the end of the string is never read past its terminator. When no branch matches, the first
    // byte stands for itself and one byte is used, which keeps callers moving forward.
    if (s[0] >= 0xE0 && s[0] <= 0xEF && is_continuation(s[1]) && is_continuation(s[2])) {
        u = static_cast<unsigned short>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        used = 3;
    } else if (s[0] >= 0xC0 && s[0] <= 0xDF && is_continuation(s[1])) {
        u = static_cast<unsigned short>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
        used = 2;
    } else if (s[0] >= 0xF0 && s[0] <= 0xF7 && is_continuation(s[1]) && is_continuation(s[2]) &&
               is_continuation(s[3])) {
        // Outside the BMP: one replacement character for the whole sequence.
        u = UCS2_REPLACEMENT;
        used = 4;
    }
    if (out) *out = u;
    return used;
}

int ucs2utf8s(const unsigned short* in, char* out) {
    int n = 0;
    // Each call's NUL is overwritten by the next character. The buffer needs three bytes for each
    // unit plus one.
    for (; *in; ++in) n += ucs2utf8(*in, out + n);
    out[n] = '\0';
    return n;
}

// max does not count the terminator, so out needs max + 1 units. With a null out the units are
// just counted.
int utf8ucs2s(const char* in, unsigned short* out, int max) {
    int n = 0;
    while (*in && n < max) {
        unsigned short u;
        in += utf8ucs2(in, &u);
        if (out) out[n] = u;
        ++n;
    }
    if (out) out[n] = 0;
    return n;
}

int us2wchar(const unsigned short* in, int len, wchar_t* out) {
    for (int i = 0; i < len; ++i) out[i] = static_cast<wchar_t>(in[i]);
    out[len] = 0;
    return len;
}

int wchar2us(const wchar_t* in, int len, unsigned short* out) {
    for (int i = 0; i < len; ++i) {
        const unsigned long c = static_cast<unsigned long>(in[i]);
        // Where wchar_t is 32 bits wide, a character above 0xFFFF becomes one replacement unit, so
        // the length stays the same.
        out[i] = c > 0xFFFF ? UCS2_REPLACEMENT : static_cast<unsigned short>(c);
    }
    out[len] = 0;
    return len;
}

int __wcslen__(const unsigned short* s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}

int __wcscpy__(unsigned short* dst, const unsigned short* src) {
    int n = 0;
    while ((dst[n] = src[n]) != 0) ++n;
    return n;
}

// Copies exactly n units: it neither stops at a zero nor adds one.
int __wcsncpy__(unsigned short* dst, const unsigned short* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = src[i];
    return n;
}

// Tests equality only: 1 means different and says nothing about order.
int __wcscmp__(const unsigned short* a, const unsigned short* b) {
    const int n = __wcslen__(a);
    if (n != __wcslen__(b)) return 1;
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return 1;
    return 0;
}

int gbk2wchar(const char* gbk, int len, unsigned short* out, int size) {
    if (!gbk || !out || len <= 0 || size <= 0) return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(gbk);
    int n = 0;
    int i = 0;
    // size counts units, and the last one is kept for the terminator.
    while (i < len && n < size - 1) {
        if (s[i] < 0x80) {
            out[n++] = s[i++];
        } else {
            if (i + 1 >= len) break;  // a lone lead byte at the end
            // The lead byte is the high half: D6 D0 is looked up as 0xD6D0. An unmapped pair still
            // uses up both bytes and gives one GBK_UNMAPPED_UNICODE.
            out[n++] = GB2Unicode(static_cast<unsigned short>(s[i] << 8 | s[i + 1]));
            i += 2;
        }
    }
    out[n] = 0;
    return n;
}

int wchar2gbk(const unsigned short* in, int len, char* out, int size) {
    if (!in || !out || len <= 0 || size <= 0) return 0;
    int n = 0;
    for (int i = 0; i < len; ++i) {
        if (in[i] < 0x80) {
            if (n >= size - 1) break;
            out[n++] = static_cast<char>(in[i]);
        } else {
            // Two bytes and the terminator must fit, otherwise the output ends here, so a pair is
            // never split. With size 4 and n = 2 only 2 bytes are left and the loop stops.
            if (size - n < 3) break;
            const unsigned short code = Unicode2GB(in[i]);
            out[n++] = static_cast<char>(code >> 8);
            out[n++] = static_cast<char>(code & 0xFF);
        }
    }
    out[n] = '\0';
    return n;
}

namespace {

// The vector has one unit more than the text, for the terminator; text.size() remains the length
// to pass on.
std::vector<unsigned short> narrow(const std::wstring& text) {
    std::vector<unsigned short> units(text.size() + 1);
    wchar2us(text.data(), static_cast<int>(text.size()), units.data());
    return units;
}

std::wstring widen(const unsigned short* units, int len) {
    std::wstring out(static_cast<size_t>(len), L'\0');
    for (int i = 0; i < len; ++i) out[static_cast<size_t>(i)] = static_cast<wchar_t>(units[i]);
    return out;
}

std::string units_to_gbk(const unsigned short* units, int len) {
    // Two bytes for each unit plus the NUL is the worst case, so wchar2gbk never cuts the text
    // short here.
    std::vector<char> buf(static_cast<size_t>(len) * 2 + 1);
    const int n = wchar2gbk(units, len, buf.data(), static_cast<int>(buf.size()));
    return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace

std::wstring Gbk2Wcs(const std::string& gbk) {
    if (gbk.empty()) return std::wstring();
    // A byte yields at most one unit, so the byte count plus a terminator is enough.
    std::vector<unsigned short> units(gbk.size() + 1);
    const int n = gbk2wchar(gbk.data(), static_cast<int>(gbk.size()), units.data(),
                            static_cast<int>(units.size()));
    return widen(units.data(), n);
}

std::string Wcs2Gbk(const std::wstring& text) {
    if (text.empty()) return std::string();
    const std::vector<unsigned short> units = narrow(text);
    return units_to_gbk(units.data(), static_cast<int>(text.size()));
}

std::string Wcs2Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const std::vector<unsigned short> units = narrow(text);
    std::vector<char> buf(text.size() * 6 + 1);
    // This step stops at the first zero unit, so text after an embedded NUL is dropped, whereas
    // Wcs2Gbk goes by length and keeps it.
    const int n = ucs2utf8s(units.data(), buf.data());
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::wstring Utf82Wcs(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    std::vector<unsigned short> units(utf8.size() + 2);
    // Every unit uses at least one byte, so the limit is not reached before the string ends; the
    // extra element takes the terminator. Reading stops at an embedded NUL.
    const int n = utf8ucs2s(utf8.c_str(), units.data(), static_cast<int>(utf8.size() + 1));
    return widen(units.data(), n);
}

std::string Gbk2Utf8(const std::string& gbk) { return Wcs2Utf8(Gbk2Wcs(gbk)); }

std::string Utf82Gbk(const std::string& utf8) {
    if (utf8.empty()) return std::string();
    std::vector<unsigned short> units(utf8.size() + 2);
    const int n = utf8ucs2s(utf8.c_str(), units.data(), static_cast<int>(utf8.size() + 1));
    // The units go straight to GBK without a wide string in between. If the input begins with a
    // NUL, n is 0 and the result is empty.
    return units_to_gbk(units.data(), n);
}
