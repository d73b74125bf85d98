// Full and double pinyin: keys go to the decoder's context, candidates come
// back with a reading that has exactly one character per key consumed
// ("NiHao", "Xi'An", in double pinyin the typed keys) and custom phrases are
// placed among them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "composer.h"
#include "pinyin_options.h"

namespace libime {
class PinyinContext;
}

namespace zorath {

class PinyinBackend;
class CustomPhrases;

class PinyinComposer : public Composer {
public:
    PinyinComposer(PinyinBackend& backend, const CustomPhrases& phrases, PinyinOptions options);
    ~PinyinComposer() override;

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
        bool selectedInDecoder;
        size_t consumedBefore;
    };

    char decoderKey(char key) const;  // the module's key as the decoder takes it
    void refresh();                    // rebuilds slots_ after a change
    bool usable(size_t decoderIndex) const;
    bool decoderCandidate(size_t index, Candidate& out) const;
    bool rawCandidate(size_t variant, Candidate& out) const;
    std::string remaining() const { return keys_.substr(consumed_); }

    PinyinBackend& backend_;
    const CustomPhrases& phrases_;
    PinyinOptions options_;
    std::unique_ptr<libime::PinyinContext> context_;
    std::string keys_;        // every key typed, as the module sees them
    size_t consumed_ = 0;     // keys covered by chosen words
    std::vector<Choice> choices_;
    std::vector<Slot> slots_;
    bool dirty_ = true;
};

}  // namespace zorath
