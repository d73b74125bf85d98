/*
 * Joins two byte blocks behind a tagged length header and takes them apart again, handing back
 * views into the caller's block, which must outlive them.
 */
#include "model_pack.h"

#include <cstdint>

namespace scrivo {

namespace {
constexpr std::string_view kMagic("SCRIVOM1", 8);
constexpr std::size_t kSizeBytes = 8;
}  // namespace

bool splitModel(std::string_view block, ModelParts& out) {
    out = ModelParts{};
    if (block.size() < kMagic.size() || block.substr(0, kMagic.size()) != kMagic) {
        out.shapes = block;
        return true;
    }
    const std::size_t header = kMagic.size() + kSizeBytes;
    if (block.size() < header) return false;
    std::uint64_t size = 0;
    // Lowest byte first, as packModel writes it: 2C 01 and six zeros give 44 + 256 = 300.
    for (std::size_t i = 0; i < kSizeBytes; ++i) {
        size |= std::uint64_t(static_cast<unsigned char>(block[kMagic.size() + i])) << (8 * i);
    }
    // Subtracting cannot wrap, since the block holds at least the header here; header + size
    // could. Equality passes and leaves strokes empty.
    if (size > block.size() - header) return false;
    out.shapes = block.substr(header, size);
    out.strokes = block.substr(header + size);
    return true;
}

std::string packModel(std::string_view shapes, std::string_view strokes) {
    std::string block(kMagic);
    std::uint64_t size = shapes.size();
    for (std::size_t i = 0; i < kSizeBytes; ++i) block += static_cast<char>((size >> (8 * i)) & 0xFF);
    block.append(shapes);
    block.append(strokes);
    return block;
}

}  // namespace scrivo
