// Slow salted password hashes (PBKDF2-HMAC-SHA256). The iteration count is
// stored with each hash so it can be raised later without breaking old
// records.
#pragma once

#include <string>

namespace nubi {

constexpr int kPasswordIterations = 600000;

struct PasswordHash {
    std::string salt;  // base64url of 16 random bytes
    std::string hash;  // base64url of the 32-byte PBKDF2 output
    int iterations = kPasswordIterations;
};

// A fresh salt and the hash of `password`; false when randomness failed.
bool hashPassword(const std::string& password, PasswordHash& out);

// Whether `password` hashes to `stored`, compared in constant time.
bool passwordMatches(const std::string& password, const PasswordHash& stored);

// The rule for new passwords: 6 to 30 ASCII letters and digits, not all
// letters and not all digits.
bool passwordFollowsRule(const std::string& password);

}  // namespace nubi
