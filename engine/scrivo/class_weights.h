// The classes of a zinnia model, read in place from its binary block: each
// class's name, bias and weights (sparse, ascending by feature index; see
// zinnia_features.h for what the indices mean).
//
// Block layout: a 32-bit magic (0x0ef71821 xor the block's size), a version
// (1), the class count, then per class 16 bytes of NUL-padded UTF-8 name, a
// float bias and (int32 index, float weight) pairs ended by index -1; all
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace scrivo {

struct Weight {
    std::int32_t index;
    float value;
};

class ClassWeights {
public:
    // Reads the class table of the block, which must outlive this object's
    // use. False, with no classes, when the block is not a zinnia model.
    bool open(std::string_view block);
    void clear();

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view name(std::size_t c) const;
    float bias(std::size_t c) const;
    // The class's weights: count() pairs from first(), read with at().
    const char* first(std::size_t c) const { return base_ + starts_[c] + kHeaderBytes; }
    std::size_t count(std::size_t c) const {
        return (starts_[c + 1] - starts_[c] - kHeaderBytes) / sizeof(Weight) - 1;
    }
    static Weight at(const char* first, std::size_t i) {
        Weight w;
        std::memcpy(&w, first + i * sizeof(Weight), sizeof(Weight));
        return w;
    }

private:
    static constexpr std::size_t kNameBytes = 16;
    static constexpr std::size_t kHeaderBytes = kNameBytes + sizeof(float);

    const char* base_ = nullptr;
    // Where each class's entry starts in the block, and where the last ends:
    // 4 bytes a class.
    std::vector<std::uint32_t> starts_;
};

}  // namespace scrivo
