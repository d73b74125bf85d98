/*
 * Supplies the file operations the service folder is built on, with errors carried as text beside
 * the result. Reads go through one descriptor that is checked before its content is used;
 * whole-file writes are passed to sp::write_file_atomic; appends go straight to the end of the
 * file. None of these functions takes a lock, so a caller that reads, changes and rewrites a file
 * must hold one itself.
 */
#include "store_files.h"

#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace nubi {

namespace {

// One write may take fewer bytes than asked, so the loop moves on by what was taken: after 3 of 10
// bytes it asks for the other 7. A failure midway leaves the earlier bytes in the file.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Reads errno at the moment of the call, so use it before close or another call that may overwrite
// the value.
std::string describeErrno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& error, bool noFollow) {
    int flags = O_RDONLY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = describeErrno("cannot open", path);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxReadBytes) {
        error = "file too large: " + path;
        ::close(fd);
        return ReadStatus::Failed;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = describeErrno("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // The size from fstat was only a snapshot; a file that grows during the read is stopped
        // here.
        if (bytes.size() > kMaxReadBytes) {
            error = "file too large: " + path;
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    // `out` is filled only after a complete read, so on Missing or Failed it keeps its old
    // content.
    out.swap(bytes);
    return ReadStatus::Ok;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode, std::string& error) {
    sp::AtomicWriteOptions options;
    options.mode = static_cast<int>(mode);
    options.follow_link = false;  // a link planted in the service folder is replaced, never written through
    return sp::write_file_atomic(path, bytes, options, &error) == 0;
}

bool makeFolders(const std::string& path, mode_t mode, std::string& error) {
    if (path.empty()) {
        error = "empty folder path";
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            error = "not a folder: " + path;
            return false;
        }
        return true;
    }
    std::string parent = parentOf(path);
    if (parent != path && !pathExists(parent)) {
        if (!makeFolders(parent, mode, error)) return false;
    }
    // EEXIST is accepted because another process may create the folder between the stat above and
    // this call.
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        error = describeErrno("cannot create folder", path);
        return false;
    }
    // mkdir honours the umask; the folder must end up with exactly `mode`.
    if (::chmod(path.c_str(), mode) != 0) {
        error = describeErrno("cannot set the mode of", path);
        return false;
    }
    return true;
}

bool removeFile(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = describeErrno("cannot remove", path);
    return false;
}

bool removeTree(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) {
        error = "cannot remove " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    // lstat also finds a symbolic link whose target is gone, which stat would report as missing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool appendToFile(const std::string& path, const std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = describeErrno("cannot open", path);
        return false;
    }
    bool ok = writeAll(fd, text.data(), text.size());
    if (!ok) error = describeErrno("cannot append to", path);
    ::close(fd);
    return ok;
}

}  // namespace nubi
