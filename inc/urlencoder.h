// URL encoding of query values (RFC 3986 unreserved characters kept, blank
// as "+").
#pragma once

#include <string>

unsigned char ToHex(unsigned char x);
unsigned char FromHex(unsigned char x);
std::string UrlEncode(const std::string& str);
// "%" not followed by two hexadecimal digits is copied as it stands.
std::string UrlDecode(const std::string& str);
