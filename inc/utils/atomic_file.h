// Whole files: reading one into memory, and replacing one without a window
// in which it is empty or half written. For the replacement the new content goes to a temporary file in the same folder, is flushed to
// disk and then renamed over the old file. A reader sees either the old or
// the new content, and a failed write leaves the old file untouched.
#pragma once

#include <string>

namespace sp {

// Reads the whole file at `path` into `*out` as raw bytes. Returns 0; -2 when
// the file cannot be opened; -1 when reading it failed part-way.
int read_file(const std::string& path, std::string* out);

// Writes `data` to `path` as described above. A path that is a symbolic
// link replaces the link's target. An existing file keeps its permission
// bits; a new one is created 0600. Returns 0, or the errno of the failed
// step with a readable text in `*error` (when given).
int write_file_atomic(const std::string& path, const std::string& data,
                      std::string* error = nullptr);

}  // namespace sp
