// Whole files: reading one into memory, and replacing one without a window
// in which it is empty or half written. This is the one writer of the tree:
// the settings, the INI library, the engine and the online service all
// replace their files through it.
//
// The new content goes to a temporary file beside the target, is flushed to
// disk and renamed over the old file, and the folder is flushed after the
// rename. A reader sees either the old or the new content, and a failed
// write leaves the old file untouched.
//
// A writer killed half-way leaves its temporary behind. Temporaries are
// named ".<target name>.tmp-XXXXXX" and held under an advisory lock while
// they are written, so every write removes the temporaries of the same
// target whose writer is gone (their lock is free) and never one that is
// still being written.
#pragma once

#include <sys/types.h>

#include <string>

namespace sp {

// Reads the whole file at `path` into `*out` as raw bytes. Returns 0; -2 when
// the file cannot be opened; -1 when reading it failed part-way.
int read_file(const std::string& path, std::string* out);

struct AtomicWriteOptions {
    // Permission bits of the written file. Negative: an existing file keeps
    // its bits, a new one is created 0600.
    int mode = -1;
    // A symbolic link at the path: true replaces the link's target, false
    // replaces the link itself (for folders where a planted link must not
    // redirect the write).
    bool follow_link = true;
};

// Writes `data` to `path` as described above, following a symbolic link and
// keeping an existing file's permission bits. Returns 0, or the errno of the
// failed step with a readable text in `*error` (when given).
int write_file_atomic(const std::string& path, const std::string& data,
                      std::string* error = nullptr);
int write_file_atomic(const std::string& path, const std::string& data,
                      const AtomicWriteOptions& options, std::string* error = nullptr);

// A replacement written beside its file and put in its place only when the
// caller says so: for content that must pass a check reading it from disk
// before it may replace what is there (a dictionary the engine must accept).
// The temporary is named and locked as write_file_atomic's are, so folder
// listings pass over it and a later write removes it should its writer die.
// write_file_atomic is write() followed by commit().
class StagedFile {
public:
    StagedFile() = default;
    // Removes the temporary unless it was put in place.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes `data` to a new temporary beside `path` (the options as for
    // write_file_atomic) and flushes it to disk. 0, or the errno of the
    // failed step with a readable text in `*error`.
    int write(const std::string& path, const std::string& data, const AtomicWriteOptions& options,
              std::string* error = nullptr);
    // The temporary while one is staged; empty otherwise.
    const std::string& temporary() const { return tmp_; }
    // Renames the temporary over the target. 0, or the errno (the temporary
    // is then removed and the target left as it was).
    int commit(std::string* error = nullptr);
    void discard();

private:
    std::string target_;
    std::string tmp_;
    int fd_ = -1;  // holds the temporary's lock until it is renamed or removed
};

// True for the name (without folder) of a temporary of write_file_atomic, so
// that code listing a folder can pass over writes in progress.
bool is_atomic_write_temporary(const std::string& name);

}  // namespace sp
