#include "ranking_decoder.h"

#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>

namespace zorath {
namespace {

// The decoder reads a node's cost after creating it, and the node offers no
// setter; a member pointer formed in a derived class reaches the field.
struct CostField : libime::LatticeNode {
    static float libime::LatticeNode::*field() { return &CostField::cost_; }
};

std::string syllableText(char initial, char final) {
    return libime::PinyinEncoder::initialFinalToPinyinString(static_cast<libime::PinyinInitial>(initial),
                                                             static_cast<libime::PinyinFinal>(final));
}

}  // namespace

float fuzzyCost(const std::vector<std::string_view>& typed, const std::string& encodedPinyin) {
    if (encodedPinyin.size() != typed.size() * 2) return 0;
    float cost = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
        std::string keys;
        for (char c : typed[i]) {
            if (c != '\'') keys.push_back(c);
        }
        std::string spelled = syllableText(encodedPinyin[2 * i], encodedPinyin[2 * i + 1]);
        if (spelled.compare(0, keys.size(), keys) != 0) cost += kFuzzySyllableCost;
    }
    return cost;
}

libime::LatticeNode* RankingDecoder::createLatticeNodeImpl(
    const libime::SegmentGraphBase& graph, const libime::LanguageModelBase* model, std::string_view word,
    libime::WordIndex idx, libime::SegmentGraphPath path, const libime::State& state, float cost,
    std::unique_ptr<libime::LatticeNodeData> data, bool onlyPath) const {
    // The sentence's begin and end nodes carry no word and no whole path.
    std::vector<std::string_view> typed;
    bool spelled = fullPinyin_ && data && std::find(path.begin(), path.end(), nullptr) == path.end();
    for (size_t i = 0; spelled && i + 1 < path.size(); ++i) {
        typed.push_back(graph.segment(*path[i], *path[i + 1]));
    }
    libime::LatticeNode* node = PinyinDecoder::createLatticeNodeImpl(graph, model, word, idx, std::move(path),
                                                                     state, cost, std::move(data), onlyPath);
    if (node && !typed.empty()) {
        const auto* pinyinNode = dynamic_cast<const libime::PinyinLatticeNode*>(node);
        float extra = pinyinNode ? fuzzyCost(typed, pinyinNode->encodedPinyin()) : 0;
        if (extra != 0) node->*CostField::field() += extra;
    }
    return node;
}

}  // namespace zorath
