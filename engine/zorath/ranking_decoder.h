// The pinyin decoder with the engine's own word costs:
// - a syllable read through a fuzzy pair or a typo correction costs more than
//   one spelled as typed, so an exact reading keeps its place when fuzzy
//   pairs are on ("huang" gives 黄, not 换 or 伏案);
// - a word typed as initials only is ranked by how everyday it is, not only
//   by how often the model's reference texts use it, and a set phrase sent
//   as a whole message is not taken for a rare word (see everydayCost);
// - such a word at the start of the keys is ranked as at the start of a
//   text, whatever was committed before (see setTextBefore).
//
// Of the words between two nodes of the graph that do not start at its
// beginning, libime's decoder keeps the frame size best by their scores
// alone. It makes every word's node first and drops it after; here a word
// is scored before its node is made, and one the decoder would drop is never
// made: the same nodes are kept, hundreds fewer made for a key that begins a
// syllable.
#pragma once

#include <libime/pinyin/pinyindecoder.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorath {

class RankingDecoder : public libime::PinyinDecoder {
public:
    using libime::PinyinDecoder::PinyinDecoder;

    // Only keys typed as full pinyin can be compared with a word's syllables.
    void setFullPinyin(bool on) { fullPinyin_ = on; }
    // The set phrases (set_phrases.h); none until set.
    void setSetPhrases(const std::vector<std::string>& phrases);
    // The model's state before the keys with the committed text before them
    // and without it (withText null: there is none). A word typed as
    // initials right at the start of the keys neither gains nor loses
    // through that text: with so few keys typed, the text would pick the
    // word on its own (after 比较, 浓厚 for the "nh" of 你好).
    void setTextBefore(const libime::State* withText, const libime::State* withoutText);
    // Before each decode(), with the frame size it is given.
    void startDecoding(size_t frameSize) {
        frameSize_ = frameSize;
        frames_.clear();
    }

protected:
    libime::LatticeNode* createLatticeNodeImpl(const libime::SegmentGraphBase& graph,
                                               const libime::LanguageModelBase* model,
                                               std::string_view word, libime::WordIndex idx,
                                               libime::SegmentGraphPath path, const libime::State& state,
                                               float cost, std::unique_ptr<libime::LatticeNodeData> data,
                                               bool onlyPath) const override;

private:
    // The scores of the words the decoder holds between two nodes, a min-heap
    // once it holds the frame size.
    struct Frame {
        std::vector<float> scores;
    };
    struct NodePairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    // Whether the decoder keeps a word of this score between these nodes; if
    // so, it is counted as kept.
    bool keptInFrame(const libime::SegmentGraphNode* from, const libime::SegmentGraphNode* to, float score) const;
    float everydayCost(const libime::LanguageModelBase& model, std::string_view word, libime::WordIndex idx) const;

    bool fullPinyin_ = true;
    std::unordered_set<std::string> setPhrases_;
    bool hasTextBefore_ = false;
    libime::State withText_;
    libime::State withoutText_;
    // Per word, computed once: the decoder meets the same words key after key.
    mutable std::unordered_map<libime::WordIndex, float> everyday_;
    // The everyday words and the model's state after each, made on first use.
    mutable std::vector<std::unique_ptr<libime::WordNode>> everydayWords_;
    mutable std::vector<libime::State> afterEveryday_;
    // The typed segments of the node being made; kept to spare an
    // allocation per node.
    mutable std::vector<std::string_view> typed_;
    size_t frameSize_ = 0;
    mutable std::unordered_map<std::pair<const void*, const void*>, Frame, NodePairHash> frames_;
};

// The syllables (two bytes each) the decoder read a node's word as; empty
// for the sentence's begin and end.
const std::string& encodedPinyinOf(const libime::LatticeNode& node);

// Log10 cost of reading `typed` as the syllables of `encodedPinyin` (two
// bytes each): nothing for syllables spelled as typed or begun by what was
// typed, kFuzzySyllableCost for each other one.
float fuzzyCost(const std::vector<std::string_view>& typed, const std::string& encodedPinyin);

// Whether every syllable of `encodedPinyin` was typed as its initial only, or
// the first letter of it ("s" for 上).
bool typedAsInitials(const std::vector<std::string_view>& typed, const std::string& encodedPinyin);

// A fuzzy syllable is taken as a tenth as likely as the exact one.
constexpr float kFuzzySyllableCost = -1.0F;

}  // namespace zorath
