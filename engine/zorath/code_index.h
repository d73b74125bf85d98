// A sorted table of (code, text) entries answering prefix queries with an
// optional wildcard key, used for five-stroke and stroke input. The backend's
// own table context re-ranks thousands of entries on every key; a binary
// search over a flat sorted array answers the same question in microseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

class CodeIndex {
public:
    // One entry: its code and text lie one after the other in the pool.
    struct Entry {
        uint32_t codeOffset;
        uint16_t codeLength;
        uint16_t textLength;
        uint32_t rank;
    };

    CodeIndex() = default;
    // A finished index over entries and a pool that live elsewhere (a
    // mapped file, kept by `storage`), as entries() and pool() gave them.
    // An entry that reaches past the pool reads as an empty code and text.
    static CodeIndex view(std::shared_ptr<const void> storage, const Entry* entries, size_t count,
                          const char* pool, size_t poolBytes);

    // `rank` orders entries of one code (lower first) and, for
    // frequency-ranked queries, all matches (see query()).
    void add(std::string_view code, std::string_view text, uint32_t rank);
    // Room for this many entries and bytes of code and text, when known.
    void reserve(size_t entries, size_t poolBytes);
    // Sorts the entries; call once after the last add().
    void finish();

    size_t size() const { return view_ ? viewCount_ : entries_.size(); }
    // Unique to this content: entry numbers from a query are valid only while
    // it stays the same (another thread may reload the table meanwhile).
    uint64_t revision() const { return revision_; }
    bool empty() const { return size() == 0; }

    enum class Order {
        ByCode,  // code order, then rank: exact code first, then longer codes
        ByRank,  // exact code matches first, then every other match by rank;
                 // entries of equal rank are one text (several codes) and
                 // are listed once
    };
    // Entries whose code starts with `pattern`, where `wildcard` (if not 0)
    // in the pattern matches any one key. Returns entry indices.
    std::vector<uint32_t> query(std::string_view pattern, char wildcard, Order order) const;
    // True when some code starts with `pattern` (wildcard allowed).
    bool hasPrefix(std::string_view pattern, char wildcard) const;

    std::string_view code(uint32_t i) const;
    std::string_view text(uint32_t i) const;
    uint32_t rank(uint32_t i) const { return entryData()[i].rank; }

    // The sorted entries and their pool, to be written out whole (finish()
    // first).
    const Entry* entries() const { return entryData(); }
    std::string_view pool() const { return {poolData(), view_ ? viewPoolBytes_ : pool_.size()}; }

private:
    const Entry* entryData() const { return view_ ? viewEntries_ : entries_.data(); }
    bool inPool(const Entry& e) const;
    std::string_view codeOf(const Entry& e) const;
    const char* poolData() const { return view_ ? viewPool_ : pool_.data(); }
    // [first, last) of entries whose code starts with `prefix`.
    std::pair<size_t, size_t> prefixRange(std::string_view prefix) const;
    static bool matches(std::string_view code, std::string_view pattern, char wildcard);

    std::vector<uint32_t> compute(std::string_view pattern, char wildcard, Order order) const;

    static uint64_t nextRevision();

    // Built here by add() and finish()...
    std::string pool_;
    std::vector<Entry> entries_;
    // ...or read from storage kept elsewhere (view()).
    std::shared_ptr<const void> view_;
    const Entry* viewEntries_ = nullptr;
    size_t viewCount_ = 0;
    const char* viewPool_ = nullptr;
    size_t viewPoolBytes_ = 0;
    uint64_t revision_ = nextRevision();
    // One-key queries match a large share of the table and are asked again
    // and again (every composition starts with one): their answers are kept.
    mutable std::map<std::pair<std::string, int>, std::vector<uint32_t>> oneKeyCache_;
};

// The layout written to files: the same on every machine the engine is built for.
static_assert(sizeof(CodeIndex::Entry) == 12, "CodeIndex::Entry is written to files as 12 bytes");

}  // namespace zorath
