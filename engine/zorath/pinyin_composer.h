// Full and double pinyin: keys go to the composition step (see
// pinyin_decoding.h), candidates come back with a reading that has exactly one character per key consumed
// ("NiHao", "Xi'An", in double pinyin the typed keys) and custom phrases are
// placed among them.
//
// The decoder is shared by every instance and empties all contexts when its
// options change, so before each use the composer puts its own options back
// and, if another instance switched them meanwhile, types its keys and
// replays its choices again (see sync()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "composer.h"
#include "pinyin_decoding.h"
#include "pinyin_options.h"

namespace zorath {

class PinyinBackend;
class CustomPhrases;

class PinyinComposer : public Composer {
public:
    PinyinComposer(PinyinBackend& backend, const CustomPhrases& phrases, PinyinOptions options);
    ~PinyinComposer() override;

    // The text committed before this composition (see PinyinDecoding).
    void setContext(const std::string& text) override;

    bool insertKey(size_t pos, char key) override;
    bool eraseKey(size_t pos) override;
    size_t remainingKeys() const override { return keys_.size() - consumed_; }

    size_t candidateCount() override;
    bool candidate(size_t index, Candidate& out) override;
    bool choose(size_t index, Candidate& chosen) override;
    bool undoChoice() override;

private:
    struct Slot {
        CandidateSource source;
        size_t index;  // decoder index, custom phrase index or raw variant
    };
    struct Choice {
        bool selectedInDecoder = false;
        size_t consumedBefore = 0;
        // What the decoder selected, to select it again after a reset.
        size_t decoderIndex = 0;
        std::string decoderText;
        size_t decoderEnd = 0;  // the decoder's selected length afterwards
    };

    char decoderKey(char key) const;  // the module's key as the decoder takes it
    // Makes the decoder ready for this composition; call before every use.
    void sync();
    // Types keys_ from `from` on into an empty context (every choice before
    // `from` then lives only in this composer).
    void retype(size_t from);
    bool replayChoices();
    void refresh();                    // rebuilds slots_ after a change
    void putCategoryWordFirst();
    void putLatestChoiceFirst();
    // The decoder's keys from `from` on, as it reads them.
    std::string decoderKeys(size_t from) const;
    void findDanglingSemicolons();
    bool usable(size_t decoderIndex) const;
    std::string sentenceText(size_t decoderIndex) const;
    bool decoderCandidate(size_t index, Candidate& out) const;
    bool rawCandidate(size_t variant, Candidate& out) const;
    std::string remaining() const { return keys_.substr(consumed_); }

    PinyinBackend& backend_;
    const CustomPhrases& phrases_;
    PinyinOptions options_;
    PinyinDecoding decoding_;
    std::string keys_;        // every key typed, as the module sees them
    size_t consumed_ = 0;     // keys covered by chosen words
    size_t base_ = 0;         // first key of keys_ the decoder holds
    uint64_t syncedRevision_ = 0;
    bool synced_ = false;
    std::vector<Choice> choices_;
    std::vector<Slot> slots_;
    // Double pinyin: keys_ positions of ";" keys the decoder could not read
    // as part of a syllable. They are a separator there: covered by the word
    // before them, never part of a candidate's text.
    std::vector<bool> dangling_;
    uint64_t phrasesRevision_ = 0;  // of the custom phrases slots_ were built from
    bool dirty_ = true;
};

}  // namespace zorath
