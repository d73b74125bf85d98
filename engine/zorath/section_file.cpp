/*
 * Packs byte arrays into one file image, and maps such a file back so the arrays can be used in
 * place. The image is a 16-byte header (kind, version, section count), a 16-byte record of offset
 * and size for each section, then the sections themselves, zero-padded to multiples of 8. Reading
 * checks the header first, then each record against the file's size. The sections handed out point
 * into the mapping, which the storage stored beside them keeps alive.
 */
#include "section_file.h"

#include <endian.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zorath {
namespace {

constexpr size_t kKindBytes = 8;
constexpr uint32_t kSectionFileVersion = 1;
constexpr size_t kHeaderBytes = 16;
constexpr size_t kSectionRecordBytes = 16;

// Sections are used in place: their numbers are this machine's.
static_assert(__BYTE_ORDER == __LITTLE_ENDIAN, "section files are read in place on little-endian machines");

// Rounds up to a multiple of 8: 53 gives 56, and 56 stays 56.
size_t alignedTo8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

template <typename T>
void put(std::string& out, size_t at, T value) {
    std::memcpy(&out[at], &value, sizeof value);
}

// Copies the bytes out, so `at` needs no alignment; the caller must know that the whole value lies
// inside the mapping.
template <typename T>
T get(const char* base, size_t at) {
    T value;
    std::memcpy(&value, base + at, sizeof value);
    return value;
}

// A read-only mapping of a whole file, unmapped when the last user lets go.
class Mapping {
public:
    Mapping(void* address, size_t bytes) : address_(address), bytes_(bytes) {}
    ~Mapping() { ::munmap(address_, bytes_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const char* data() const { return static_cast<const char*>(address_); }
    size_t size() const { return bytes_; }

private:
    void* address_;
    size_t bytes_;
};

std::shared_ptr<const Mapping> mapWholeFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    void* address = MAP_FAILED;
    if (::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
    } else if (st.st_size < static_cast<off_t>(kHeaderBytes)) {
        // Anything shorter than a header stops here, so the header can be read, and its size
        // subtracted, without another check.
        why = path + ": too short";
    } else {
        // The mapping stays valid after the descriptor is closed below.
        address = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (address == MAP_FAILED) why = path + ": " + std::strerror(errno);
    }
    ::close(fd);
    if (address == MAP_FAILED) return nullptr;
    return std::make_shared<const Mapping>(address, static_cast<size_t>(st.st_size));
}

}  // namespace

std::string sectionFileImage(const char* kind, const std::vector<std::string_view>& sections) {
    // Sections of 5 and 8 bytes: the header and two records take 48 bytes, so the first starts at
    // 48, the second at 56 (53 rounded up), and the image is 64 bytes long.
    size_t at = alignedTo8(kHeaderBytes + sections.size() * kSectionRecordBytes);
    std::vector<size_t> offsets;
    for (std::string_view section : sections) {
        offsets.push_back(at);
        at = alignedTo8(at + section.size());
    }
    std::string out(at, '\0');
    // Exactly 8 bytes are copied, with no terminator, so `kind` must have that many.
    std::memcpy(&out[0], kind, kKindBytes);
    put<uint32_t>(out, 8, kSectionFileVersion);
    put<uint32_t>(out, 12, static_cast<uint32_t>(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i) {
        put<uint64_t>(out, kHeaderBytes + i * kSectionRecordBytes, offsets[i]);
        put<uint64_t>(out, kHeaderBytes + i * kSectionRecordBytes + 8, sections[i].size());
        if (!sections[i].empty()) std::memcpy(&out[offsets[i]], sections[i].data(), sections[i].size());
    }
    return out;
}

bool mapSectionFile(const std::string& path, const char* kind, size_t count, MappedSections& out,
                    std::string& why) {
    std::shared_ptr<const Mapping> file = mapWholeFile(path, why);
    if (!file) return false;
    const char* base = file->data();
    const size_t size = file->size();
    if (std::memcmp(base, kind, kKindBytes) != 0 || get<uint32_t>(base, 8) != kSectionFileVersion ||
        get<uint32_t>(base, 12) != count) {
        why = path + ": not a " + std::string(kind, kKindBytes) + " file of this version";
        return false;
    }
    // Dividing the room left avoids a product that could overflow: a 64-byte file has room for 3
    // records at most.
    if (count > (size - kHeaderBytes) / kSectionRecordBytes) {
        why = path + ": truncated";
        return false;
    }
    // Filled apart from `out`, which stays untouched when a record is refused.
    MappedSections read;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t offset = get<uint64_t>(base, kHeaderBytes + i * kSectionRecordBytes);
        const uint64_t bytes = get<uint64_t>(base, kHeaderBytes + i * kSectionRecordBytes + 8);
        // Compared before anything is added, so no sum can wrap around.
        if (offset > size || offset % 8 != 0 || bytes > size - offset) {
            why = path + ": truncated";
            return false;
        }
        read.sections.emplace_back(base + offset, bytes);
    }
    read.storage = std::move(file);
    out = std::move(read);
    return true;
}

}  // namespace zorath
