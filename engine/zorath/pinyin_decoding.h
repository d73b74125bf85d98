// The composition step of pinyin input: the keys after the chosen words
// become a segment graph, the graph a lattice decoded from the language-model
// state of the text before the keys (the context, then the chosen words), and
// the lattice a candidate list.
//
// The keys are read in more than one spelling when that helps: as typed; with
// an unfinished last syllable completed ("zhon" as "zhong"); with a common
// transposition put right when correction is on ("hoa" as "hao"); with r and l
// taken for each other when that fuzzy pair is on. Every spelling has the same
// length up to the completion, so a word's key positions mean the same in all
// of them; their sentences compete on score, a respelling paying for it.
#pragma once

#include <fcitx-utils/connectableobject.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pinyin_options.h"

namespace libime {
class SegmentGraphNode;
class WordNode;
}  // namespace libime

namespace zorath {

class PinyinBackend;

// A word of a candidate. It views the decoder's lattice and is valid until
// the decoder decodes again (the list is rebuilt then).
struct DecodedWord {
    std::string_view text;           // UTF-8
    std::string_view encodedPinyin;  // empty for keys the decoder echoed back
    const std::vector<const libime::SegmentGraphNode*>* path = nullptr;
    size_t keyCount = 0;             // keys of the spelling; a completion reads past them

    // Key positions, counted from the end of the selection: bound(i) for i
    // below boundCount() - 1 is where syllable i starts, the last where the
    // word ends.
    size_t boundCount() const { return path->size(); }
    size_t bound(size_t i) const;
    size_t end() const { return bound(boundCount() - 1); }
};

// The words of a candidate, in the store the whole list shares: one
// allocation for every candidate of a key instead of one each.
class DecodedWords {
public:
    DecodedWords() = default;
    DecodedWords(const DecodedWord* first, size_t count) : first_(first), count_(count) {}
    const DecodedWord* begin() const { return first_; }
    const DecodedWord* end() const { return first_ + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const DecodedWord& operator[](size_t i) const { return first_[i]; }
    const DecodedWord& back() const { return first_[count_ - 1]; }

private:
    const DecodedWord* first_ = nullptr;
    size_t count_ = 0;
};

struct DecodedSentence {
    DecodedWords words;
    float score = 0;
    std::string text() const;
    size_t end() const { return words.back().end(); }
};

class PinyinDecoding {
public:
    PinyinDecoding(PinyinBackend& backend, const PinyinOptions& options);
    ~PinyinDecoding();

    // The text committed before this composition; it seeds the decoder's
    // state. Empty: decode as at the start of a text. Keys typed as initials
    // alone are decoded as at the start of a text all the same (see decode()).
    void setContext(const std::string& text);
    // The text before seeded the list as decoded last.
    bool seeded() const { return seeded_; }

    // Every key the decoder reads, the selected ones first. Selections that
    // reach past the new keys are dropped.
    void setKeys(std::string keys);
    void clear();
    size_t size() const { return keys_.size(); }

    const std::vector<DecodedSentence>& candidates();  // decodes when the keys changed
    // The list as decoded last, for readers that come after candidates().
    const std::vector<DecodedSentence>& lastCandidates() const { return candidates_; }
    // The candidate's words become chosen; decoding goes on after them.
    void select(size_t index);
    void cancel();  // takes back the last selection
    size_t selectedLength() const;

private:
    struct Decoded;
    struct Spelling;
    struct Selection {
        size_t end = 0;
        // Owned: the decoder's state refers to the words scored into it.
        std::vector<std::unique_ptr<libime::WordNode>> words;
    };

    void decode();
    void respell(const std::string& keys);  // fills spellings_ for the keys after the selection

    PinyinBackend& backend_;
    PinyinOptions options_;
    // Words added to or removed from a dictionary are matched again.
    fcitx::ScopedConnection dictionaryChanged_;
    std::vector<std::unique_ptr<Spelling>> spellings_;
    std::vector<std::unique_ptr<libime::WordNode>> contextWords_;
    std::vector<Selection> selections_;
    std::string keys_;
    std::vector<DecodedSentence> candidates_;
    // The words of every candidate found, candidates_ views them; kept with
    // their capacity from key to key.
    std::vector<DecodedWord> words_;
    uint64_t stateGeneration_ = 0;  // bumped when the state before the keys changes
    bool seeded_ = false;           // the state before the keys holds contextWords_
    bool dirty_ = true;
};

}  // namespace zorath
