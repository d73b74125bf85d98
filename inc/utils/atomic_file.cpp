#include "atomic_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

namespace sp {

namespace {

const char kTempMark[] = ".tmp-";
const size_t kRandomChars = 6;  // what mkostemp fills in

int fail(int err, const std::string& what, const std::string& path, std::string* error) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
    return err;
}

// The file a write to `path` must replace: the target of a symbolic link.
std::string resolve_target(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real)) return real;
    }
    return path;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporary_prefix(const std::string& name) { return "." + name + kTempMark; }

int write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Removes the temporaries of `name` in `folder` whose writer is gone: a
// living writer holds the lock of its temporary until after the rename.
void remove_stale_temporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = temporary_prefix(name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        if (found.size() != prefix.size() + kRandomChars || found.compare(0, prefix.size(), prefix) != 0) continue;
        const int fd = ::openat(dfd, found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, found.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev) {
            ::unlinkat(dfd, found.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates and locks a fresh temporary for `target`; -1 with errno set on
// failure. A cleaner may remove the file between its creation and our lock;
// then another one is made.
int create_locked_temporary(const std::string& target, std::string* tmp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        *tmp = folder_of(target) + "/" + temporary_prefix(name_of(target)) + std::string(kRandomChars, 'X');
        const int fd = ::mkostemp(&(*tmp)[0], O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool is_atomic_write_temporary(const std::string& name) {
    const size_t markLength = sizeof kTempMark - 1;
    // "." + at least one character of the target's name + mark + random part
    if (name.size() < 2 + markLength + kRandomChars || name[0] != '.') return false;
    return name.compare(name.size() - kRandomChars - markLength, markLength, kTempMark) == 0;
}

int write_file_atomic(const std::string& path, const std::string& data, std::string* error) {
    return write_file_atomic(path, data, AtomicWriteOptions(), error);
}

int write_file_atomic(const std::string& path, const std::string& data, const AtomicWriteOptions& options,
                      std::string* error) {
    StagedFile staged;
    const int err = staged.write(path, data, options, error);
    return err != 0 ? err : staged.commit(error);
}

StagedFile::~StagedFile() { discard(); }

int StagedFile::write(const std::string& path, const std::string& data, const AtomicWriteOptions& options,
                      std::string* error) {
    discard();
    if (path.empty()) return fail(EINVAL, "cannot write", "an empty path", error);
    const std::string target = options.follow_link ? resolve_target(path) : path;
    remove_stale_temporaries(folder_of(target), name_of(target));

    std::string tmp;
    const int fd = create_locked_temporary(target, &tmp);
    if (fd < 0) return fail(errno, "cannot create a temporary file for", target, error);

    int err = 0;
    struct stat old;
    if (options.mode >= 0) {
        if (::fchmod(fd, static_cast<mode_t>(options.mode) & 07777) != 0) err = errno;
    } else if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    if (err == 0) err = write_all(fd, data);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(err, "cannot write", target, error);
    }
    target_ = target;
    tmp_ = tmp;
    fd_ = fd;
    return 0;
}

int StagedFile::commit(std::string* error) {
    if (fd_ < 0) return fail(EINVAL, "cannot write", "a file not staged", error);
    // The lock is held until the name is gone, so no cleaner takes a
    // finished temporary for a stale one.
    if (::rename(tmp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        const std::string target = target_;
        discard();
        return fail(err, "cannot write", target, error);
    }
    ::close(fd_);  // the data is on disk already (fsync), nothing to report
    fd_ = -1;
    tmp_.clear();
    sync_folder(folder_of(target_));
    return 0;
}

void StagedFile::discard() {
    if (fd_ < 0) return;
    ::unlink(tmp_.c_str());
    ::close(fd_);
    fd_ = -1;
    tmp_.clear();
}

int read_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -2;
    // A read error (a folder in the file's place, an I/O error) reaches the
    // iterator as an exception of the stream buffer.
    try {
        out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        out->clear();
        return -1;
    }
    return in.bad() ? -1 : 0;
}

}  // namespace sp
