/*
 * Creates the random token of a server run and checks the tokens that callers present against it.
 */
#include "ServerToken.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace companion {

std::string makeServerToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(sizeof(bytes) * 2);
    for (unsigned char b : bytes) {
        // High half first: 0xA7 becomes "a7".
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 0x0f]);
    }
    return token;
}

bool tokensEqual(const std::string& a, const std::string& b) {
    // Two empty texts do not match, and CRYPTO_memcmp needs equal lengths.
    if (a.empty() || a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace companion
