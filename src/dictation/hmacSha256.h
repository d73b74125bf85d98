// Signing the dictation service's request target with the API secret.
#pragma once

#include <ctime>
#include <string>

// HMAC-SHA256 of `data` under `key`; writes 32 bytes to `out` (which holds
// `out_len` bytes, at least 32). Returns 0, or -1 when it could not.
int hmac_sha256(const unsigned char* key, int key_len, const unsigned char* data, int data_len,
                unsigned char* out, unsigned int out_len);

// Base64 of the HMAC-SHA256 of `text` under `key` (44 characters).
std::string HmacWithShaTobase64(const std::string& text, const std::string& key);

// The time `when` as "Tue, 14 Nov 2023 22:13:20 UTC" (English names, UTC).
std::string getUTCTime(std::time_t when);
std::string getUTCTime();

// The signed request target for `path` on `host`:
// "<path>?authorization=...&date=...&host=<host>". The result carries the
// credentials' signature and is never logged.
std::string assembleAuthUrl(const std::string& host, const std::string& path, const std::string& apiKey,
                            const std::string& apiSecret, std::time_t when);
