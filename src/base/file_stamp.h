// What the module remembers of a file that other programs may change behind
// its back (the settings file, the learned-word dictionary, the custom
// phrases), so it can tell that the file was rewritten, replaced or deleted.
//
// Size and the nanosecond modification time together: two writes within the
// same second (the settings program clearing learned words and then
// restoring a backup) still leave different stamps.
#pragma once

#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t mtimeNs = 0;

    // The stamp of `path` now; a missing or unreadable file gives the
    // empty stamp (exists false).
    static FileStamp of(const std::string& path);

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
