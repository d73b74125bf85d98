/*
 * Packs the user's words, trie and history into one checksummed block and takes such a block apart
 * again. Packing appends the header and sections to a string, then the CRC of all of it. Unpacking
 * checks size, magic and CRC before it parses anything, then consumes a view from the front, so
 * each read starts where the last one ended.
 */
#include "user_dict_container.h"

#include <array>
#include <cstring>

namespace zorath {
namespace {

constexpr char kMagic[8] = {'Z', 'O', 'R', 'U', 'D', 'I', 'C', '1'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kTagDictionary = 'D';
constexpr uint32_t kTagHistory = 'H';
constexpr uint32_t kTagWords = 'T';


// Shifts give the same bytes on any host: 1 is written as 01 00 00 00.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putSection(std::string& out, uint32_t tag, const std::string& bytes) {
    putU32(out, tag);
    putU32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
}

// Moves the view past the four bytes only on success. The cast to unsigned char stops bytes from
// 0x80 up from sign-extending into the higher bits.
bool getU32(std::string_view& in, uint32_t& v) {
    if (in.size() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

}  // namespace

// Reflected CRC-32, a byte at a time, with a table built on the first call. Empty input gives 0.
uint32_t crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string packUserData(const UserDataBlobs& blobs) {
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    // Must equal the number of putSection calls below; unpackUserData rejects a block whose count
    // does not use up the body exactly.
    putU32(out, 3);
    putSection(out, kTagWords, blobs.words);
    putSection(out, kTagDictionary, blobs.dictionary);
    putSection(out, kTagHistory, blobs.history);
    // The checksum is computed before putU32 appends to out, so it does not cover itself.
    putU32(out, crc32(out));
    return out;
}

bool unpackUserData(std::string_view bytes, UserDataBlobs& out) {
    // The 12 bytes are version, section count and CRC, so the shortest block is 20 bytes and the
    // substr calls below cannot underflow.
    if (bytes.size() < sizeof kMagic + 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::string_view tail = bytes.substr(bytes.size() - 4);
    uint32_t stored = 0;
    if (!getU32(tail, stored) || stored != crc32(body)) return false;
    body.remove_prefix(sizeof kMagic);
    uint32_t version = 0, sections = 0;
    if (!getU32(body, version) || version != kVersion || !getU32(body, sections)) return false;
    // Filled locally so that a failure in a later section leaves out unchanged.
    UserDataBlobs blobs;
    for (uint32_t s = 0; s < sections; ++s) {
        uint32_t tag = 0, length = 0;
        // Length is checked against what remains after the section's own header. An inflated
        // section count also ends here, once the body runs out.
        if (!getU32(body, tag) || !getU32(body, length) || length > body.size()) return false;
        std::string_view data = body.substr(0, length);
        body.remove_prefix(length);
        if (tag == kTagDictionary) blobs.dictionary.assign(data);
        else if (tag == kTagHistory) blobs.history.assign(data);
        else if (tag == kTagWords) {
            blobs.words.assign(data);
            blobs.hasWords = true;
        }
        // Unknown sections are from a newer writer of the same version: skipped.
    }
    if (!body.empty()) return false;
    out = std::move(blobs);
    return true;
}

}  // namespace zorath
