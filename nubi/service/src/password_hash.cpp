/*
 * Turns a password into a salted PBKDF2 record and later checks a password by deriving again with
 * the salt and iteration count kept in that record. The salt enters the derivation as its stored
 * text, not decoded, so both directions must keep using that form.
 */
#include "password_hash.h"

#include "crypto.h"

namespace nubi {

bool hashPassword(const std::string& password, PasswordHash& out) {
    PasswordHash result;
    if (!randomToken(16, result.salt)) return false;
    std::string derived = pbkdf2Sha256(password, result.salt, result.iterations);
    if (derived.empty()) return false;
    result.hash = base64Url(derived);
    // `out` changes only here, so a failed salt or derivation leaves the caller's record as it
    // was.
    out = result;
    return true;
}

bool passwordMatches(const std::string& password, const PasswordHash& stored) {
    if (stored.iterations <= 0 || stored.salt.empty() || stored.hash.empty()) return false;
    std::string derived = pbkdf2Sha256(password, stored.salt, stored.iterations);
    return !derived.empty() && equalInConstantTime(base64Url(derived), stored.hash);
}

bool passwordFollowsRule(const std::string& password) {
    if (password.size() < 6 || password.size() > 30) return false;
    bool letter = false, digit = false;
    for (char c : password) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            letter = true;
        } else {
            return false;
        }
    }
    return letter && digit;
}

}  // namespace nubi
