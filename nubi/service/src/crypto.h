// Randomness, hashing and encodings the service stores secrets with.
// Everything random comes from OpenSSL's RAND_bytes; stored hashes and salts
// are base64url text (letters, digits, '-' and '_').
#pragma once

#include <cstdint>
#include <string>

namespace nubi {

// `count` random bytes; false when the random generator failed.
bool randomBytes(size_t count, std::string& out);

// A uniformly drawn number below `bound` (no modulo bias).
bool randomBelow(uint32_t bound, uint32_t& out);

// A random base64url token carrying `byteCount` random bytes.
bool randomToken(size_t byteCount, std::string& out);

// base64url without padding.
std::string base64Url(const std::string& bytes);

// PBKDF2-HMAC-SHA256, 32 bytes.
std::string pbkdf2Sha256(const std::string& secret, const std::string& salt, int iterations);

// HMAC-SHA256, 32 bytes.
std::string hmacSha256(const std::string& key, const std::string& message);

// Compares without leaking where the texts differ.
bool equalInConstantTime(const std::string& a, const std::string& b);

}  // namespace nubi
