#include "ranking_decoder.h"

#include "pinyin_matcher.h"

#include <libime/core/languagemodel.h>
#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <iterator>
#include <typeinfo>

namespace zorath {
namespace {

// Everyday words that start, end or join the sentences people type.
const char* const kEverydayWords[] = {"的", "了", "是", "我", "你", "吗", "啊", "，", "。", "在", "和"};
constexpr size_t kMaxEverydayCache = 1 << 16;

// A set phrase typed as initials is taken as at least one word in ten
// thousand: above uncommon nouns, below the words of everyday writing (学习
// stays before 谢谢 for "xx").
constexpr float kSetPhraseFloor = -4.0F;

// Whether `typed` (apostrophes aside) begins the syllable's spelling.
bool beginsSyllable(std::string_view typed, char initial, char final) {
    const std::string& i = libime::PinyinEncoder::initialToString(static_cast<libime::PinyinInitial>(initial));
    const std::string& f = libime::PinyinEncoder::finalToString(static_cast<libime::PinyinFinal>(final));
    size_t at = 0;
    for (char c : typed) {
        if (c == '\'') continue;
        char want = at < i.size() ? i[at] : at - i.size() < f.size() ? f[at - i.size()] : 0;
        if (c != want) return false;
        ++at;
    }
    return true;
}

}  // namespace

const std::string& encodedPinyinOf(const libime::LatticeNode& node) {
    return static_cast<const SpelledNode&>(node).encodedPinyin();
}

float fuzzyCost(const std::vector<std::string_view>& typed, const std::string& encodedPinyin) {
    if (encodedPinyin.size() != typed.size() * 2) return 0;
    float cost = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (!beginsSyllable(typed[i], encodedPinyin[2 * i], encodedPinyin[2 * i + 1])) cost += kFuzzySyllableCost;
    }
    return cost;
}

bool typedAsInitials(const std::vector<std::string_view>& typed, const std::string& encodedPinyin) {
    if (typed.empty() || encodedPinyin.size() != typed.size() * 2) return false;
    for (size_t i = 0; i < typed.size(); ++i) {
        const std::string& initial =
            libime::PinyinEncoder::initialToString(static_cast<libime::PinyinInitial>(encodedPinyin[2 * i]));
        // "z" types 这 as well as "zh" does.
        std::string_view keys = typed[i];
        while (!keys.empty() && keys.back() == '\'') keys.remove_suffix(1);
        while (!keys.empty() && keys.front() == '\'') keys.remove_prefix(1);
        if (keys.empty() || keys.size() > initial.size() || initial.compare(0, keys.size(), keys) != 0) {
            return false;
        }
    }
    return true;
}

// The model's unigram puts 下辖 (-3.60) before 学习 (-3.80) and 女孩 before
// 你好: its reference texts are not what people type. How likely a word is
// right after the everyday words says how everyday it is (学习 -3.52, 下辖
// -3.95); a word typed as initials is scored halfway between the two. Full
// pinyin leaves the model alone: there it already decides well.
float RankingDecoder::everydayCost(const libime::LanguageModelBase& model, std::string_view word,
                                   libime::WordIndex idx) const {
    if (idx == model.unknown() || model.isUnknown(idx, word)) return 0;
    auto cached = everyday_.find(idx);
    if (cached != everyday_.end()) return cached->second;
    if (everyday_.size() >= kMaxEverydayCache) everyday_.clear();
    // The system model's own scores: the user's history was read only when
    // a word was first seen (the cost is kept), and reading it took most of
    // the time of a word's first sight.
    const auto* system = dynamic_cast<const libime::LanguageModel*>(&model);
    auto score = [&](const libime::State& before, const libime::WordNode& node, libime::State& after) {
        return system ? system->libime::LanguageModel::score(before, node, after) : model.score(before, node, after);
    };
    if (everydayWords_.empty()) {
        for (const char* e : kEverydayWords) {
            everydayWords_.push_back(std::make_unique<libime::WordNode>(e, model.index(e)));
            libime::State after;
            score(model.nullState(), *everydayWords_.back(), after);
            afterEveryday_.push_back(after);
        }
    }
    libime::WordNode node(word, idx);
    libime::State out;
    float unigram = score(model.nullState(), node, out);
    double mass = 0;
    for (const libime::State& after : afterEveryday_) mass += std::pow(10.0, score(after, node, out));
    double everyday = std::log10(mass / static_cast<double>(afterEveryday_.size()));
    float cost = static_cast<float>((everyday - unigram) / 2);
    if (setPhrases_.count(std::string(word))) cost = std::max(cost, kSetPhraseFloor - unigram);
    everyday_.emplace(idx, cost);
    return cost;
}

void RankingDecoder::setSetPhrases(const std::vector<std::string>& phrases) {
    setPhrases_ = std::unordered_set<std::string>(phrases.begin(), phrases.end());
    everyday_.clear();
}

void RankingDecoder::setTextBefore(const libime::State* withText, const libime::State* withoutText) {
    hasTextBefore_ = withText && withoutText;
    if (hasTextBefore_) {
        withText_ = *withText;
        withoutText_ = *withoutText;
    }
}

libime::LatticeNode* RankingDecoder::createLatticeNodeImpl(
    const libime::SegmentGraphBase& graph, const libime::LanguageModelBase* model, std::string_view word,
    libime::WordIndex idx, libime::SegmentGraphPath path, const libime::State& state, float cost,
    std::unique_ptr<libime::LatticeNodeData> data, bool onlyPath) const {
    // Every word the matcher reports carries its pinyin; the sentence's begin
    // and end nodes, fillers and separators carry none, nor a whole path.
    std::string encoded;
    if (data) encoded = std::move(static_cast<SpelledWord&>(*data).encodedPinyin);
    const bool atStart = !path.empty() && path.front() == &graph.start();
    // A character the model does not know, inside the keys, would only be
    // scored and dropped: it is not made (unless it is the path's first).
    if (encoded.size() == 2 && !atStart && !onlyPath && model->isUnknown(idx, word)) return nullptr;
    typed_.clear();
    const bool spelled = fullPinyin_ && !encoded.empty() && std::find(path.begin(), path.end(), nullptr) == path.end();
    for (size_t i = 0; spelled && i + 1 < path.size(); ++i) {
        typed_.push_back(graph.segment(*path[i], *path[i + 1]));
    }
    float extra = 0;
    if (!typed_.empty()) {
        extra = fuzzyCost(typed_, encoded);
        if (typedAsInitials(typed_, encoded)) {
            extra += everydayCost(*model, word, idx);
            if (atStart && hasTextBefore_) {
                const libime::WordNode scored(word, idx);
                libime::State out;
                extra += model->score(withoutText_, scored, out) - model->score(withText_, scored, out);
            }
        }
    }
    // The node's cost as the decoder reads it: its own, then the extra added.
    float nodeCost = cost;
    if (extra != 0) nodeCost += extra;
    if (!atStart && frameSize_ > 0 && !path.empty()) {
        // The decoder's own measure, the word's score alone, taken with the
        // index in hand instead of looking the word up again.
        const libime::WordNode alone(word, idx);
        libime::State unused;
        if (!keptInFrame(path.front(), path.back(), model->score(model->nullState(), alone, unused) + nodeCost)) {
            return nullptr;
        }
    }
    return new SpelledNode(word, idx, std::move(path), state, nodeCost, std::move(encoded));
}

// The decoder's own rule: the first frame-size words are kept; after them, a
// word is kept only when it scores above the lowest kept one, which it
// replaces.
bool RankingDecoder::keptInFrame(const libime::SegmentGraphNode* from, const libime::SegmentGraphNode* to,
                                 float score) const {
    std::vector<float>& scores = frames_[{from, to}].scores;
    const auto lowestFirst = std::greater<float>();
    if (scores.size() < frameSize_) {
        scores.push_back(score);
        if (scores.size() == frameSize_) std::make_heap(scores.begin(), scores.end(), lowestFirst);
        return true;
    }
    if (!(score > scores.front())) return false;
    std::pop_heap(scores.begin(), scores.end(), lowestFirst);
    scores.back() = score;
    std::push_heap(scores.begin(), scores.end(), lowestFirst);
    return true;
}

}  // namespace zorath
