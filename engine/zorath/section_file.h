// Tables written at build time and mapped read-only at run time, so a table
// is ready the moment the engine needs it and its pages are shared by every
// process that maps it: the five-stroke tables and the word-to-pinyin index.
//
// File layout, little-endian, every section aligned to 8 bytes:
//   8 bytes   what the file holds ("ZORWUBI1", ...), checked by the reader
//   uint32    format version (1)
//   uint32    n, the number of sections
//   n times   uint64 offset, uint64 bytes
//   the sections
// The reader checks every offset and size against the file's size, so a
// short or damaged file is refused whole instead of read past its end; what
// a section holds is its owner's to check.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

// The file's bytes; `kind` is 8 characters.
std::string sectionFileImage(const char* kind, const std::vector<std::string_view>& sections);

struct MappedSections {
    std::shared_ptr<const void> storage;  // the mapping: keep it while the sections are used
    std::vector<std::string_view> sections;
};

// Maps a file of `kind` with exactly `count` sections. False, with the
// reason in `why`, when it cannot be read or is not such a file.
bool mapSectionFile(const std::string& path, const char* kind, size_t count, MappedSections& out,
                    std::string& why);

}  // namespace zorath
