/*
 * Wraps OpenSSL's random generator, hashes and comparison. Everything random comes through
 * randomBytes; randomBelow and randomToken pass its failure on and leave `out` untouched. The two
 * hash functions return raw bytes, or an empty string on failure, which callers must check for.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <limits>

namespace nubi {

bool randomBytes(size_t count, std::string& out) {
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(count)) != 1) {
        return false;
    }
    out.swap(bytes);
    return true;
}

bool randomBelow(uint32_t bound, uint32_t& out) {
    if (bound == 0) return false;
    // Draws above the largest multiple of `bound` are thrown away so every
    // result is equally likely.
    const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % bound;
    for (;;) {
        std::string bytes;
        if (!randomBytes(sizeof(uint32_t), bytes)) return false;
        uint32_t value = 0;
        // The unsigned loop variable keeps bytes above 0x7f from being sign-extended into the
        // higher bits.
        for (unsigned char c : bytes) value = (value << 8) | c;
        // For bound 6 the limit is 4294967292, so the four draws from there up to 4294967295 are
        // repeated.
        if (value < limit) {
            out = value % bound;
            return true;
        }
    }
}

// The text is longer than `byteCount`: 16 bytes give 22 characters.
bool randomToken(size_t byteCount, std::string& out) {
    std::string bytes;
    if (!randomBytes(byteCount, bytes)) return false;
    out = base64Url(bytes);
    return true;
}

std::string base64Url(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(alphabet[(buffer >> bits) & 0x3f]);
        }
    }
    // Leftover bits are padded with zeros on the right. The single byte 0xff gives '_' from its
    // top six bits, then 'w' (110000) from the last two.
    if (bits > 0) out.push_back(alphabet[(buffer << (6 - bits)) & 0x3f]);
    return out;
}

std::string pbkdf2Sha256(const std::string& secret, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1) {
        return std::string();
    }
    std::string result(reinterpret_cast<const char*>(out), sizeof out);
    // Wipes the stack copy in a way the optimiser cannot drop, unlike a plain memset.
    OPENSSL_cleanse(out, sizeof out);
    return result;
}

std::string hmacSha256(const std::string& key, const std::string& message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length)) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(out), length);
}

bool equalInConstantTime(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp needs equal lengths, hence the size test first. Two empty strings compare
    // equal, so a failed hash must be caught before this.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace nubi
