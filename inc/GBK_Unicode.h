// Conversions between UTF-8, 16-bit UCS-2 text, wide strings and GBK, with
// the module's own GBK tables (generated at build time from CP936).
//
// UCS-2 text is an array of 16-bit units ending in a zero unit. Only the
// Basic Multilingual Plane is handled: a character outside it (a 4-byte
// UTF-8 sequence, a wide character above U+FFFF) becomes U+FFFD, never a
// run of units made from its bytes.
#pragma once

#include <string>

// (GBK code, character) pairs sorted by code: ASCII to itself, 0x80 to the
// euro sign and every double-byte code of CP936.
constexpr int GBK2UC_SIZE = 21920;
extern const unsigned short GBK2UC[GBK2UC_SIZE][2];
// (character, GBK code) pairs sorted by character: the reverse of CP936
// with ASCII digits and letters mapped to their full-width codes, a few
// additions and 498 characters left out.
constexpr int UC2GBK_SIZE = 21361;
extern const unsigned short UC2GBK[UC2GBK_SIZE][2];

// What a character outside the BMP turns into.
constexpr unsigned short UCS2_REPLACEMENT = 0xFFFD;
// What unmapped codes and characters turn into (the ideographic space).
constexpr unsigned short GBK_UNMAPPED_UNICODE = 0x3000;
constexpr unsigned short GBK_UNMAPPED_CODE = 0xA1A1;

// Index in the table, -1 when absent.
int IsGBKCode(unsigned short code);
int IsUniCode(unsigned short code);
unsigned short GB2Unicode(unsigned short gbcode);
unsigned short Unicode2GB(unsigned short unicode);

// One character as 1 to 3 bytes plus a NUL; returns the byte count.
int ucs2utf8(unsigned short u, char* out);
// Decodes one character into *out (may be null); returns the bytes used.
// Malformed input gives the byte's own value and uses 1 byte.
int utf8ucs2(const char* in, unsigned short* out);
// Converts up to the first zero unit; NUL-terminated; returns the bytes.
int ucs2utf8s(const unsigned short* in, char* out);
// Converts until the NUL of `in` or `max` units; `out` (may be null: count
// only) gets the units and a zero unit, so it holds max + 1 units.
int utf8ucs2s(const char* in, unsigned short* out, int max);

int us2wchar(const unsigned short* in, int len, wchar_t* out);
// Characters above U+FFFF become U+FFFD.
int wchar2us(const wchar_t* in, int len, unsigned short* out);
int __wcslen__(const unsigned short* s);
int __wcscpy__(unsigned short* dst, const unsigned short* src);
int __wcsncpy__(unsigned short* dst, const unsigned short* src, int n);
// 0 when equal, else 1 (an equality test, not an ordering).
int __wcscmp__(const unsigned short* a, const unsigned short* b);

// GBK bytes to UCS-2 (out holds `size` units, zero unit included); a lone
// final lead byte is dropped. Returns the units written.
int gbk2wchar(const char* gbk, int len, unsigned short* out, int size);
// UCS-2 to GBK bytes (out holds `size` bytes, NUL included); units below
// 0x80 stay single bytes. Returns the bytes written.
int wchar2gbk(const unsigned short* in, int len, char* out, int size);

std::wstring Gbk2Wcs(const std::string& gbk);
std::string Wcs2Gbk(const std::wstring& text);
std::string Wcs2Utf8(const std::wstring& text);
std::wstring Utf82Wcs(const std::string& utf8);
std::string Gbk2Utf8(const std::string& gbk);
std::string Utf82Gbk(const std::string& utf8);
