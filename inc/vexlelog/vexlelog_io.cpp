/*
 * Appends log lines to one file through a stdio stream and swaps that file when the logger
 * rotates. Until open() succeeds, writes return 0 and do nothing. backup() is built from the other
 * calls: it either empties the file in place or closes, renames and reopens it.
 */
#include "vexlelog_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vexlelog_utils.h"

namespace {

// These modes go to fdopen(), which never truncates, so "w" and "wb" keep the lines already in the
// file.
const char* stream_mode(int mode) {
    switch (mode) {
        case lgm_binary: return "a+b";
        case lgm_text_ow: return "w";
        case lgm_binary_ow: return "wb";
        default: return "a+";
    }
}

// rename() that fails with EEXIST instead of replacing an existing file.
int rename_no_replace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // File systems without the flag: a hard link fails on an existing name.
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}

}  // namespace

int VexleLog_IO_FILE::open(const char* fn, VexleLog_Mutex* lock, int mode, void*) {
    close();
    if (!fn || !*fn) return ENOENT;
    const int fd = ::open(fn, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    FILE* f = ::fdopen(fd, stream_mode(mode));
    if (!f) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    std::fseek(f, 0, SEEK_END);
    if (mode == lgm_text) {
        const long end = std::ftell(f);
        if (end > 0) {
            char last = '\n';
            // pread() leaves the file position alone; in a file of 120 bytes it reads the byte at
            // 119.
            if (::pread(fd, &last, 1, end - 1) == 1 && last != '\n') std::fputc('\n', f);
        }
    }
    file_ = f;
    lock_ = lock;
    fn_ = fn;
    return 0;
}

int VexleLog_IO_FILE::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    return 0;
}

int VexleLog_IO_FILE::write(const char* text) {
    if (!file_ || !text) return 0;
    std::fseek(file_, 0, SEEK_END);
    return std::fputs(text, file_) >= 0 ? 1 : 0;
}

int VexleLog_IO_FILE::write(const wchar_t* text) {
    if (!file_ || !text) return 0;
    // Narrowing keeps the stream byte-oriented, so text, wide and raw writes can mix.
    const std::string narrow = TAVO_VEXLELOG::wchar2char(text);
    return write(narrow.c_str());
}

int VexleLog_IO_FILE::write(const void* data, int len) {
    if (!file_ || !data || len <= 0) return 0;
    std::fseek(file_, 0, SEEK_END);
    return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(len), file_));
}

int VexleLog_IO_FILE::empty() {
    if (!file_) return -1;
    // Buffered text must reach the file first, or it would turn up after the truncation.
    std::fflush(file_);
    const int rc = ::ftruncate(::fileno(file_), 0);
    std::fseek(file_, 0, SEEK_END);
    return rc;
}

int VexleLog_IO_FILE::flush() { return file_ ? std::fflush(file_) : 0; }

unsigned long long VexleLog_IO_FILE::size() const {
    if (!file_) return 0;
    // fstat() cannot see bytes still in the stream buffer.
    std::fflush(file_);
    struct stat st;
    if (::fstat(::fileno(file_), &st) != 0) return 0;
    return static_cast<unsigned long long>(st.st_size);
}

int VexleLog_IO_FILE::backup(const char* bname) {
    if (!bname) return -1;
    if (::strcasecmp(bname, fn_.c_str()) == 0 && file_) return empty();
    close();
    // A copy, because open() assigns to fn_ from the pointer it is given. If the rename fails, the
    // old file is opened again, logging goes on in it and -1 is returned.
    const std::string path = fn_;
    const int renamed = rename_no_replace(path.c_str(), bname);
    const int reopened = open(path.c_str(), lock_, lgm_text, nullptr);
    return renamed != 0 ? -1 : reopened;
}
