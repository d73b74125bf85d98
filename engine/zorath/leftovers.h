// What compositions leave behind, freed at a later, costlier key.
//
// A finished or restarted composition leaves lattices of thousands of nodes,
// and freeing them was much of the work of the key that let them go: a
// commit, or the first vowel after an initial, which seeds the keys with the
// text before and so starts the decoding over. They are kept here instead
// and freed at the next composition's first key, which takes several times
// as long as any other key in any case; its lattice then takes over their
// memory while it is still in the cache.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zorath {

class Leftovers {
public:
    template <typename T>
    void keep(std::unique_ptr<T> object) {
        if (!object) return;
        // A few compositions' worth at most, however long no composition
        // begins (keys set all at once never make a first key).
        if (kept_.size() >= kMostKept) kept_.clear();
        kept_.push_back(Kept(object.release(), [](void* p) { delete static_cast<T*>(p); }));
    }
    void freeAll() { kept_.clear(); }

private:
    static constexpr size_t kMostKept = 16;
    using Kept = std::unique_ptr<void, void (*)(void*)>;
    std::vector<Kept> kept_;
};

}  // namespace zorath
