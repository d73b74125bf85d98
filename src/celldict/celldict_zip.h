// Unpacking a downloaded category dictionary: a ZIP archive, held in memory,
// with exactly one entry of at most 1 MiB. Anything else is refused whole, so
// a damaged or oversized download never becomes a truncated dictionary.
#pragma once

#include <cstddef>
#include <string>

namespace celldict {

// The largest dictionary the module accepts from an archive.
const size_t kMaxEntryBytes = 1048576;

enum class UnzipError {
    None = 0,
    NotAnArchive,   // libzip cannot open the bytes as a ZIP archive
    NotOneEntry,    // no entry, or more than one
    EntryTooLarge,  // the entry unpacks to more than kMaxEntryBytes
    ReadFailed,     // the entry cannot be opened or read to its end (damaged data, checksum)
};

const char* Describe(UnzipError error);

// Appends the unpacked entry of `archive` to `out`. The bytes are read in
// place, neither copied nor handed over. On failure `out` is unchanged.
UnzipError zipDecompress(const std::string& archive, std::string& out);

}  // namespace celldict
