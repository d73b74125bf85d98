// Follow-up words for a committed word: the language model's predictions,
// merged with the user's own history; when the word itself has no known
// follower, its last character stands in for it.
#pragma once

#include <string>
#include <vector>

namespace zorath {

class PinyinBackend;

constexpr size_t kMaxAssociations = 24;

// `context` is the text committed before `word` (may be empty).
std::vector<std::u16string> associate(PinyinBackend& backend, const std::string& context,
                                      const std::string& word);

}  // namespace zorath
