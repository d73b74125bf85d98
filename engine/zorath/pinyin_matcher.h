// Which dictionary words the typed syllables can spell: the matching behind
// the decoder, over the words of every slot of the pinyin dictionary
// (pinyin_words.h), the system words from the mapped table.
//
// It finds the same words at the same costs as libime's own matching, in the
// same order: paths of segments from any node of the segment graph, readings
// of a segment by the fuzzy flags (a fuzzy reading costs a factor of 2, a
// syllable typed as its initial alone counts as one), a separator carrying
// the words on, and a filler word where no one-syllable word reads a
// segment, so the lattice stays connected. The flags for whole-sentence-only
// or disabled slots are not used by this engine and not honoured here.
#pragma once

#include <libime/core/lattice.h>
#include <libime/core/segmentgraph.h>
#include <libime/pinyin/pinyindictionary.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pinyin_words.h"

namespace libime {
class ShuangpinProfile;
}

namespace zorath {

// The encoded pinyin of a matched word, handed with it to the decoder.
struct SpelledWord : libime::LatticeNodeData {
    explicit SpelledWord(std::string_view encoded) : encodedPinyin(encoded) {}
    std::string encodedPinyin;
};

// A lattice node of a matched word (or of a filler, with no pinyin).
class SpelledNode final : public libime::LatticeNode {
public:
    SpelledNode(std::string_view word, libime::WordIndex idx, libime::SegmentGraphPath path,
                const libime::State& state, float cost, std::string encodedPinyin)
        : LatticeNode(word, idx, std::move(path), state, cost), encodedPinyin_(std::move(encodedPinyin)) {}
    const std::string& encodedPinyin() const { return encodedPinyin_; }
    void addCost(float extra) { cost_ += extra; }

private:
    std::string encodedPinyin_;
};

// What one reading of the keys has matched so far, kept between keys so a
// key only matches the segments it changed. One per reading; handed to the
// decoder as its helper.
class MatchedPaths {
public:
    // Words of one slot begun at path.front(), read up to path.back(): where
    // in the slot's words each reading of the syllables so far has led.
    struct Path {
        size_t slot;
        size_t syllables;
        libime::SegmentGraphPath path;
        PinyinWords::Reached positions;
    };

    // How segments read: fuzzy flags, and the double-pinyin plan (null for
    // full pinyin).
    void setReading(libime::PinyinFuzzyFlags flags, std::shared_ptr<const libime::ShuangpinProfile> plan) {
        flags_ = flags;
        plan_ = std::move(plan);
    }
    void clear() { byNode_.clear(); }
    // Forgets what ended at or started from these nodes (they left the graph).
    void discardNodes(const std::unordered_set<const libime::SegmentGraphNode*>& nodes);
    // Forgets what was matched into `node` (its way on changed): matched
    // again, the words ending there left to the lattice that holds them.
    void rematch(const libime::SegmentGraphNode* node) { byNode_.erase(node); }

private:
    friend class PinyinWordsDictionary;
    std::unordered_map<const libime::SegmentGraphNode*, std::vector<Path>> byNode_;
    libime::PinyinFuzzyFlags flags_;
    std::shared_ptr<const libime::ShuangpinProfile> plan_;
};

// libime's pinyin dictionary (slots, the user's words, saving, loading) with
// the matching above. With `systemWords` the system slot stays empty and its
// words come from there; without, from the system slot.
class PinyinWordsDictionary final : public libime::PinyinDictionary {
public:
    explicit PinyinWordsDictionary(std::unique_ptr<PinyinWords> systemWords);
    // The system words, wherever they are.
    const PinyinWords& systemWords() const { return *systemWords_; }
    // The model the decoder scores with (see PinyinWords::useModel).
    void useModel(const libime::LanguageModelBase& model) { systemWords_->useModel(model); }

protected:
    // `helper` is the reading's MatchedPaths.
    void matchPrefixImpl(const libime::SegmentGraph& graph, const libime::GraphMatchCallback& callback,
                         const std::unordered_set<const libime::SegmentGraphNode*>& ignore,
                         void* helper) const override;

private:
    std::unique_ptr<PinyinWords> systemWords_;
};

}  // namespace zorath
