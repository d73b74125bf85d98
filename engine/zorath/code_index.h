// A sorted table of (code, text) entries answering prefix queries with an
// optional wildcard key, used for five-stroke and stroke input. The backend's
// own table context re-ranks thousands of entries on every key; a binary
// search over a flat sorted array answers the same question in microseconds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorath {

class CodeIndex {
public:
    // `rank` orders entries of one code (lower first) and, for
    // frequency-ranked queries, all matches (see query()).
    void add(std::string_view code, std::string_view text, uint32_t rank);
    // Room for this many entries and bytes of code and text, when known.
    void reserve(size_t entries, size_t poolBytes);
    // Sorts the entries; call once after the last add().
    void finish();

    size_t size() const { return entries_.size(); }
    // Unique to this content: entry numbers from a query are valid only while
    // it stays the same (another thread may reload the table meanwhile).
    uint64_t revision() const { return revision_; }
    bool empty() const { return entries_.empty(); }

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
    uint32_t rank(uint32_t i) const { return entries_[i].rank; }

private:
    struct Entry {
        uint32_t codeOffset;
        uint16_t codeLength;
        uint16_t textLength;  // text follows the code in the pool
        uint32_t rank;
    };
    // [first, last) of entries whose code starts with `prefix`.
    std::pair<size_t, size_t> prefixRange(std::string_view prefix) const;
    static bool matches(std::string_view code, std::string_view pattern, char wildcard);

    std::vector<uint32_t> compute(std::string_view pattern, char wildcard, Order order) const;

    static uint64_t nextRevision();

    std::string pool_;
    std::vector<Entry> entries_;
    uint64_t revision_ = nextRevision();
    // One-key queries match a large share of the table and are asked again
    // and again (every composition starts with one): their answers are kept.
    mutable std::map<std::pair<std::string, int>, std::vector<uint32_t>> oneKeyCache_;
};

}  // namespace zorath
