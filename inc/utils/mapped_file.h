// A file mapped read-only into memory, for data that is only read: its bytes
// are the system's file cache itself rather than a copy, and only the pages
// read take memory.
//
// The mapping is private and read-only. It stays valid when the file is
// replaced by another under the same name; a file shortened in place while
// mapped makes reading past its new end fault, as with any mapped file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the whole file, replacing what was mapped before: 0; -2 the file
    // cannot be opened; -1 it cannot be examined or mapped (nothing is
    // mapped then). An empty file maps to no bytes.
    int open(const std::string& path);
    void close();

    const char* data() const { return size_ ? static_cast<const char*>(data_) : ""; }
    size_t size() const { return size_; }
    std::string_view bytes() const { return std::string_view(data(), size_); }

    // The bytes were read and are not needed soon: the pages leave this
    // process's memory and are read from the file again when touched.
    void dropPages();

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};
