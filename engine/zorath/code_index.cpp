/*
 * Builds a sorted table of codes, or wraps one already sorted, and finds entries by prefix. A
 * table built here goes through add(), then finish(), and only then queries; a view ignores both
 * calls. Queries binary-search the keys before the first wildcard and test the rest entry by
 * entry. They return entry numbers, which finish() reassigns, so it also drops cached answers and
 * takes a new revision.
 */
#include "code_index.h"

#include <algorithm>
#include <atomic>

namespace zorath {

// The entries must already be in the order finish() gives, since the searches rely on it and
// nothing here checks it. Holding `storage` keeps both pointers valid.
CodeIndex CodeIndex::view(std::shared_ptr<const void> storage, const Entry* entries, size_t count,
                          const char* pool, size_t poolBytes) {
    CodeIndex index;
    index.view_ = std::move(storage);
    index.viewEntries_ = entries;
    index.viewCount_ = count;
    index.viewPool_ = pool;
    index.viewPoolBytes_ = poolBytes;
    return index;
}

void CodeIndex::add(std::string_view code, std::string_view text, uint32_t rank) {
    if (view_) return;
    // Lengths are stored in 16 bits, so longer strings are dropped silently, as are empty ones.
    if (code.empty() || text.empty() || code.size() > 0xFFFF || text.size() > 0xFFFF) return;
    Entry e;
    // Taken before the appends, so it marks where the code starts; the text follows at codeOffset
    // + codeLength.
    e.codeOffset = static_cast<uint32_t>(pool_.size());
    e.codeLength = static_cast<uint16_t>(code.size());
    e.textLength = static_cast<uint16_t>(text.size());
    e.rank = rank;
    pool_.append(code);
    pool_.append(text);
    entries_.push_back(e);
}

uint64_t CodeIndex::nextRevision() {
    // One counter for the whole process, so two tables filled separately never share a number.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void CodeIndex::reserve(size_t entries, size_t poolBytes) {
    entries_.reserve(entries);
    pool_.reserve(poolBytes);
}

void CodeIndex::finish() {
    if (view_) return;
    // By code, then rank, then the order added. Most codes differ in their
    // first eight bytes, compared here as one number (codes hold no zero
    // byte, so a shorter code padded with zeros comes first, as it should).
    struct Key {
        uint64_t head;
        uint32_t entry;
    };
    std::vector<Key> keys(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        std::string_view c = code(i);
        uint64_t head = 0;
        // "ab" becomes 0x6162000000000000 and sorts before "abc", 0x6162630000000000. The unsigned
        // cast keeps bytes from 0x80 up from spreading their sign over the other bytes.
        for (size_t k = 0; k < 8; ++k) head = (head << 8) | (k < c.size() ? static_cast<unsigned char>(c[k]) : 0);
        keys[i] = {head, i};
    }
    std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        if (a.head != b.head) return a.head < b.head;
        std::string_view ca = code(a.entry), cb = code(b.entry);
        // With equal heads and neither code over 8 bytes, the codes are the same and need no
        // comparison. The entry number as last resort makes the order total, so an unstable sort
        // will do.
        int c = ca.size() > 8 || cb.size() > 8 ? ca.compare(cb) : 0;
        if (c != 0) return c < 0;
        if (entries_[a.entry].rank != entries_[b.entry].rank) return entries_[a.entry].rank < entries_[b.entry].rank;
        return a.entry < b.entry;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (const Key& k : keys) sorted.push_back(entries_[k.entry]);
    entries_ = std::move(sorted);
    pool_.shrink_to_fit();
    oneKeyCache_.clear();
    revision_ = nextRevision();
}

bool CodeIndex::inPool(const Entry& e) const {
    // Entries built here always are; an entry read from a file is checked
    // when it is used, so a damaged file reads as empty codes and texts
    // instead of past its end, and mapping it touches none of its pages.
    return !view_ || static_cast<size_t>(e.codeOffset) + e.codeLength + e.textLength <= viewPoolBytes_;
}

std::string_view CodeIndex::codeOf(const Entry& e) const {
    if (!inPool(e)) return {};
    return {poolData() + e.codeOffset, e.codeLength};
}

std::string_view CodeIndex::code(uint32_t i) const { return codeOf(entryData()[i]); }

std::string_view CodeIndex::text(uint32_t i) const {
    const Entry& e = entryData()[i];
    if (!inPool(e)) return {};
    return {poolData() + e.codeOffset + e.codeLength, e.textLength};
}

std::pair<size_t, size_t> CodeIndex::prefixRange(std::string_view prefix) const {
    const Entry* begin = entryData();
    const Entry* end = begin + size();
    const Entry* lo = std::lower_bound(begin, end, prefix,
                                       [&](const Entry& e, std::string_view p) { return codeOf(e) < p; });
    // Compares only as many bytes as the prefix has, so longer codes count as equal to it. For
    // codes a, ab, abc, b the prefix "ab" gives [1, 3); an empty prefix gives the whole table.
    const Entry* hi = std::upper_bound(lo, end, prefix, [&](std::string_view p, const Entry& e) {
        return p < codeOf(e).substr(0, p.size());
    });
    return {static_cast<size_t>(lo - begin), static_cast<size_t>(hi - begin)};
}

bool CodeIndex::matches(std::string_view code, std::string_view pattern, char wildcard) {
    if (code.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != code[i] && !(wildcard && pattern[i] == wildcard)) return false;
    }
    return true;
}

// Const, but a one-key query may write to the cache, so calls on one index from several threads
// need a lock outside it.
std::vector<uint32_t> CodeIndex::query(std::string_view pattern, char wildcard, Order order) const {
    if (pattern.size() != 1) return compute(pattern, wildcard, order);
    auto key = std::make_pair(std::string(pattern) + wildcard, static_cast<int>(order));
    auto it = oneKeyCache_.find(key);
    if (it == oneKeyCache_.end()) it = oneKeyCache_.emplace(key, compute(pattern, wildcard, order)).first;
    return it->second;
}

std::vector<uint32_t> CodeIndex::compute(std::string_view pattern, char wildcard, Order order) const {
    std::vector<uint32_t> out;
    if (pattern.empty()) return out;
    // Number of keys before the first wildcard: with wildcard 'z', "azb" gives 1, so all codes
    // under "a" are scanned and tested. A leading wildcard gives 0 and scans the whole table.
    size_t fixed = wildcard ? std::min(pattern.find(wildcard), pattern.size()) : pattern.size();
    auto [lo, hi] = prefixRange(pattern.substr(0, fixed));
    for (size_t i = lo; i < hi; ++i) {
        if (fixed == pattern.size() || matches(code(static_cast<uint32_t>(i)), pattern, wildcard)) {
            out.push_back(static_cast<uint32_t>(i));
        }
    }
    if (order == Order::ByRank) {
        // Every match starts with the pattern, so equal length is enough to make it exact.
        auto exact = [&](uint32_t i) { return code(i).size() == pattern.size(); };
        std::stable_sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
            bool ea = exact(a), eb = exact(b);
            if (ea != eb) return ea;
            return rank(a) < rank(b);
        });
        std::vector<bool> seen;
        size_t kept = 0;
        for (uint32_t i : out) {
            uint32_t r = rank(i);
            if (r >= seen.size()) seen.resize(r + 1);
            // Keeps the first entry of each rank. As exact matches were sorted to the front, a
            // text reachable by several codes keeps its exact one. Writing in place works because
            // `kept` never passes the entry being read.
            if (seen[r]) continue;
            seen[r] = true;
            out[kept++] = i;
        }
        out.resize(kept);
    }
    return out;
}

// Stops at the first match instead of collecting them. An empty pattern is true for any non-empty
// table, whereas query() returns nothing for it.
bool CodeIndex::hasPrefix(std::string_view pattern, char wildcard) const {
    size_t fixed = wildcard ? std::min(pattern.find(wildcard), pattern.size()) : pattern.size();
    auto [lo, hi] = prefixRange(pattern.substr(0, fixed));
    if (fixed == pattern.size()) return lo < hi;
    for (size_t i = lo; i < hi; ++i) {
        if (matches(code(static_cast<uint32_t>(i)), pattern, wildcard)) return true;
    }
    return false;
}

}  // namespace zorath
