/*
 * Owns at most one mapping, described by data_ and size_. Opening, move assignment and destruction
 * all go through close(), which resets both, so calling it again does nothing.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

MappedFile::~MappedFile() { close(); }

// Empties the source, so only one object unmaps the region.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

int MappedFile::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -2;
    struct stat st;
    int rc = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const size_t size = static_cast<size_t>(st.st_size);
        // mmap rejects a length of zero, so an empty file succeeds without a mapping.
        if (size == 0) {
            rc = 0;
        } else {
            // The mapping outlives the descriptor closed below.
            void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = data;
                size_ = size;
                rc = 0;
            }
        }
    }
    ::close(fd);
    return rc;
}

void MappedFile::close() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

void MappedFile::dropPages() {
    // Loses nothing, since the read-only pages hold no changes.
    if (data_) ::madvise(data_, size_, MADV_DONTNEED);
}
