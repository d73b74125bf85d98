// Unpacking of a downloaded category dictionary: a ZIP archive held in
// memory with exactly one member, whose bytes are the dictionary.
//
// The archive comes from the network, so it is read defensively: exactly one
// entry, at most kMaxEntryBytes unpacked (a larger member is refused, never
// cut), the member must read to its end without error (CRC checked). The
// member's name is never used: the caller decides where the bytes go.
#pragma once

#include <QByteArray>

class QCompressor {
public:
    static constexpr int kMaxEntryBytes = 1048576;

    // Appends the member's bytes to `out`; true on success. On failure `out`
    // is left as it was.
    static bool zipDecompress(QByteArray zipped, QByteArray& out);
};
