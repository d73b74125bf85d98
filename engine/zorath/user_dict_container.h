// The saved form of the user's learned words: one block holding the user
// dictionary and the usage history, so both travel (and fail) together.
//
// Layout (integers little-endian):
//     "ZORUDIC1"                      8 bytes magic
//     uint32 version (1)
//     uint32 section count
//     per section: uint32 tag, uint32 length, bytes
//         'T' the learned words as text (see user_words.h), read first;
//             written even when empty, so an empty list is told apart from
//             a block of an older writer, which has no text and whose trie
//             must be converted
//         'D' the same words as libime's binary trie, for older readers
//         'H' the usage history
//     uint32 CRC-32 of everything before it
// A block that is short, foreign, of another version or fails its checksum is
// rejected as a whole, so a torn file never feeds half a dictionary to the
// decoder.
#pragma once

#include <string>
#include <string_view>

namespace zorath {

struct UserDataBlobs {
    std::string dictionary;  // binary trie
    std::string history;
    std::string words;       // text form
    bool hasWords = false;   // the block holds the text form (it may be empty)
};

std::string packUserData(const UserDataBlobs& blobs);
// False (and `out` untouched) when the block is not a valid container.
bool unpackUserData(std::string_view bytes, UserDataBlobs& out);

uint32_t crc32(std::string_view bytes);

}  // namespace zorath
