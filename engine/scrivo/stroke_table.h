// What the recogniser knows of each character beside its shape: the kinds of
// its strokes in writing order and how common it is.
//
// Text, one line per writing of a character: the stroke kinds as digits
// (1 horizontal or rising, 2 vertical, 3 falling left, 4 dot or falling
// right, 5 any stroke with a turn or hook), a tab, the character. Characters
// come most common first; a character written in more than one accepted
// order has one line per order. Lines starting with # are comments.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scrivo {

class StrokeTable {
public:
    struct Entry {
        std::vector<std::string> orders;  // digits 1-5, one string per accepted order
        std::size_t rank = 0;             // 0 for the most common character
    };

    // Replaces the table with the one in text; malformed lines are skipped.
    void parse(std::string_view text);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entry* find(const std::string& character) const;

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace scrivo
