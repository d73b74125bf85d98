/*
 * Checks a zinnia model block once and then reads it in place: open() walks every class entry and
 * notes where it starts, and the accessors later go straight to those offsets. They check no
 * bounds, so they need a successful open() and an index below size().
 */
#include "class_weights.h"

namespace scrivo {

namespace {
constexpr std::uint32_t kMagic = 0x0ef71821;
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kPreamble = 12;

std::uint32_t word(const char* at) {
    std::uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}
}  // namespace

bool ClassWeights::open(std::string_view block) {
    clear();
    if (block.size() < kPreamble || block.size() > UINT32_MAX) return false;
    const char* data = block.data();
    // The stored magic depends on the size, so a truncated block fails here: a 12-byte block must
    // hold 0x0ef7182d.
    if ((word(data) ^ kMagic) != block.size() || word(data + 4) != kVersion) return false;
    const std::uint32_t classes = word(data + 8);
    std::vector<std::uint32_t> starts;
    starts.reserve(classes + 1);
    std::size_t offset = kPreamble;
    for (std::uint32_t c = 0; c < classes; ++c) {
        starts.push_back(static_cast<std::uint32_t>(offset));
        offset += kHeaderBytes;
        // Every weight must lie inside the block and the indices ascend, as
        // the scorer's searches rely on.
        std::int64_t previous = -1;
        for (;;) {
            if (offset + sizeof(Weight) > block.size()) return false;
            const Weight w = at(data + offset, 0);
            offset += sizeof(Weight);
            if (w.index == -1) break;
            if (w.index <= previous) return false;
            previous = w.index;
        }
    }
    if (offset != block.size()) return false;
    // The extra end offset lets count() work for the last class too: 44 bytes are 20 of header,
    // two weights and the end pair, so (44 - 20) / 8 - 1 = 2.
    starts.push_back(static_cast<std::uint32_t>(offset));
    base_ = data;
    starts_ = std::move(starts);
    return true;
}

void ClassWeights::clear() {
    base_ = nullptr;
    starts_.clear();
}

std::string_view ClassWeights::name(std::size_t c) const {
    const char* name = base_ + starts_[c];
    // A name that fills all 16 bytes has no NUL, hence the bounded length.
    return std::string_view(name, strnlen(name, kNameBytes));
}

float ClassWeights::bias(std::size_t c) const {
    float b;
    std::memcpy(&b, base_ + starts_[c] + kNameBytes, sizeof b);
    return b;
}

}  // namespace scrivo
