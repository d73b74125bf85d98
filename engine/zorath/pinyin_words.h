// The words of a pinyin dictionary, walked syllable by syllable: what the
// matcher (pinyin_matcher.h) and the word-to-pinyin index look words up in.
//
// Two kinds stand behind one interface. The user's and the category
// dictionaries are libime tries, changed while the engine runs. The system
// dictionary, some 209,000 words that never change, is a table made at build
// time from libime's own and mapped read-only: a trie of whole syllables
// whose nodes, children and words lie in flat arrays. libime's reader spends
// most of a start-up reading its trie; the mapped table is ready at once, a
// key's look-ups touch a few neighbouring lines instead of a walk through
// megabytes, and its pages are shared by every process that maps it.
#pragma once

#include <libime/core/languagemodel.h>
#include <libime/pinyin/pinyinencoder.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace libime {
class PinyinDictionary;
}

namespace zorath {

// The table's file in the engine's data folder (see file_util.h).
constexpr char kPinyinWordsFile[] = "pinyin_words.index";

class PinyinWords {
public:
    // Where a walk stands: a node of the trie, the root being 0.
    using Position = uint64_t;
    // A position and how many fuzzy readings led there.
    using Reached = std::vector<std::pair<Position, size_t>>;
    // Encoded pinyin (two bytes a syllable), the word, its cost, and its
    // number in the language model (libime::InvalidWordIndex: not known here).
    using WordVisitor =
        std::function<void(std::string_view encoded, std::string_view word, float cost, libime::WordIndex index)>;

    virtual ~PinyinWords() = default;

    // From `at`, reached through `fuzzies` fuzzy readings, one syllable on by
    // each reading of `syllables`, appended to `out` in the readings' order.
    // A syllable typed as its initial alone goes on to every final, each
    // counted as a fuzzy reading.
    virtual void follow(Position at, size_t fuzzies, const libime::MatchedPinyinSyllables& syllables,
                        Reached& out) const = 0;
    // The words spelled by exactly the `syllables` syllables that led to
    // `at`, in the dictionary's order (by their bytes).
    virtual void forEachWord(Position at, size_t syllables, const WordVisitor& visit) const = 0;
    // One syllable, two encoded bytes, from `at`; false when no word goes on.
    virtual bool step(Position& at, std::string_view syllable) const = 0;
    // Whether `word` is spelled by exactly the syllables that led to `at`.
    virtual bool hasWord(Position at, std::string_view word) const = 0;
    // Every word, in no particular order.
    virtual void forEachEntry(const WordVisitor& visit) const = 0;
    // The model the words will be scored with. The table knows each word's
    // number in the model it was made with; it gives them only when `model`
    // numbers a sample of the words the same way.
    virtual void useModel(const libime::LanguageModelBase& model) { (void)model; }
};

// One slot of a libime pinyin dictionary, looked up at each call: adding a
// dictionary may renumber the slots behind it.
std::unique_ptr<PinyinWords> pinyinWordsOfTrie(const libime::PinyinDictionary& dict, size_t slot);

// The table a file pinyinWordsImage() wrote; null, with the reason in `why`,
// when it cannot be read or is not such a table. Each array is checked
// against the others here and every index against its array as it is used,
// so a damaged file gives wrong words at worst, never a read out of bounds.
std::unique_ptr<PinyinWords> mapPinyinWords(const std::string& path, std::string& why);
// The bytes of such a file holding every word of `words`, with their numbers
// in `model`.
std::string pinyinWordsImage(const PinyinWords& words, const libime::LanguageModelBase& model);

}  // namespace zorath
