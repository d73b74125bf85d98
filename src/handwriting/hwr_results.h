// The recogniser's candidates and the answer document the pad reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hwr {

// The candidates in the first `count` units of `buffer` (at most `capacity`):
// UCS-2 texts each ended by a zero unit, best first; an empty one ends the
// list. A last candidate that fills the buffer without its zero is kept.
std::vector<std::string> SplitCandidates(const uint16_t* buffer, int64_t count, size_t capacity);

// One candidate of an answer: its pinyin (empty when unknown) and the text.
struct Candidate {
    std::string pinyin;
    std::string word;
};

// {"results":[{"pinyin":"...","word":"..."},...]} and a line feed: compact,
// members sorted by name, text as raw UTF-8. No candidates give the JSON
// null ("null" and a line feed), which the pad reads as an empty list.
std::string ResultsDocument(const std::vector<Candidate>& candidates);

}  // namespace hwr
