// File primitives of the service folder: whole-file reads, writes that go to
// a temporary name, are flushed and renamed into place, private folders and
// appends. Failures come back as false / Failed with a readable reason.
#pragma once

#include <sys/types.h>

#include <string>

namespace nubi {

enum class ReadStatus { Ok, Missing, Failed };

// Files larger than this are refused rather than read into memory.
constexpr size_t kMaxReadBytes = 256u << 20;

// Reads the whole file. With `noFollow`, a symbolic link (or anything but a
// regular file) at `path` is refused.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& error,
                         bool noFollow = false);

// Writes `bytes` to a temporary file beside `path`, fsyncs it, gives it
// `mode` and renames it over `path`. Readers see the old or the new file,
// never a part.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode,
                         std::string& error);

// Creates `path` and its missing parents with exactly `mode` (whatever the
// umask); folders that already exist are left as they are.
bool makeFolders(const std::string& path, mode_t mode, std::string& error);

// Removes a file; a missing file is no error.
bool removeFile(const std::string& path, std::string& error);

// Removes a folder with everything below it; a missing folder is no error.
bool removeTree(const std::string& path, std::string& error);

bool pathExists(const std::string& path);

// "<what> <path>: <strerror(errno)>"
std::string describeErrno(const std::string& what, const std::string& path);

}  // namespace nubi

namespace nubi {

// Appends `text` with one write to a file opened for appending (created
// with mode 0600). No fsync: for logs and the outbox.
bool appendToFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace nubi
