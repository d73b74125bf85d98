/*
 * Offers the words of a pinyin dictionary through one interface, walked syllable by syllable, from
 * either a libime trie or a table mapped from a file. A walk starts at position 0, follow or step
 * moves it on, and forEachWord or hasWord looks at the words that end exactly there. A position is
 * a trie state in TrieWords and a node number in MappedWords, so it has meaning just for the
 * source that gave it. pinyinWordsImage turns the entries of any source into the bytes that
 * mapPinyinWords accepts. A mapped table hands out its stored model numbers only after useModel
 * has found them to agree with the model.
 */
#include "pinyin_words.h"

#include <libime/core/datrie.h>
#include <libime/pinyin/pinyindictionary.h>

#include <algorithm>
#include <deque>
#include <map>

#include "section_file.h"

namespace zorath {
namespace {

constexpr char kPinyinHanziSeparator = '!';  // how libime's tries join a word to its reading
// Writing and mapping share this tag, so an image made here carries the kind that map asks for.
constexpr char kWordsKind[] = "ZORPYWD1";
constexpr size_t kLongestWord = 64;  // syllables: far beyond any word, a bound for damaged files

using Trie = libime::DATrie<float>;

// A single Invalid final stands for a syllable typed as its initial alone. An empty list counts as
// explicit and so matches nothing.
bool explicitFinals(const std::vector<std::pair<libime::PinyinFinal, bool>>& finals) {
    return finals.size() != 1 || finals[0].first != libime::PinyinFinal::Invalid;
}

class TrieWords final : public PinyinWords {
public:
    // The dictionary is referred to, not owned, and must outlive this object. The trie is fetched
    // in each method rather than stored here.
    TrieWords(const libime::PinyinDictionary& dict, size_t slot) : dict_(dict), slot_(slot) {}

    // Adds to `out` without clearing it, so a caller can gather the results of several positions.
    // traverse moves the position it is given, hence a fresh copy for each initial and another for
    // each final.
    void follow(Position at, size_t fuzzies, const libime::MatchedPinyinSyllables& syllables,
                Reached& out) const override {
        const Trie& trie = *dict_.trie(slot_);
        for (const auto& [initial, finals] : syllables) {
            Position afterInitial = at;
            const char i = static_cast<char>(initial);
            if (Trie::isNoPath(trie.traverse(&i, 1, afterInitial))) continue;
            auto next = [&](char final, bool fuzzy) {
                Position p = afterInitial;
                if (!Trie::isNoPath(trie.traverse(&final, 1, p))) out.emplace_back(p, fuzzies + (fuzzy ? 1 : 0));
            };
            if (explicitFinals(finals)) {
                for (const auto& [final, fuzzy] : finals) next(static_cast<char>(final), fuzzy);
            } else {
                // With the initial alone, each final that has a path is taken and counts as one
                // fuzzy reading: from 0 fuzzies they all arrive with 1.
                for (char f = libime::PinyinEncoder::firstFinal; f <= libime::PinyinEncoder::lastFinal; ++f) {
                    next(f, true);
                }
            }
        }
    }

    void forEachWord(Position at, size_t syllables, const WordVisitor& visit) const override {
        const Trie& trie = *dict_.trie(slot_);
        const char separator = kPinyinHanziSeparator;
        // Crossing the separator first limits the walk to words of exactly this reading; longer
        // readings branch off before it.
        if (Trie::isNoPath(trie.traverse(&separator, 1, at))) return;
        const size_t encodedBytes = syllables * 2;
        std::string key;
        trie.foreach(
            [&](float cost, size_t len, Position leaf) {
                // `len` counts just the bytes below the separator, so the reading and the
                // separator are added to get the whole key back. For two syllables and a word of 6
                // bytes that is 6 + 4 + 1 = 11 bytes: the reading in the first 4, the word from
                // offset 5.
                trie.suffix(key, len + encodedBytes + 1, leaf);
                // The views handed to `visit` point into `key`, which the next word overwrites; a
                // visitor that keeps them has to copy.
                std::string_view view(key);
                visit(view.substr(0, encodedBytes), view.substr(encodedBytes + 1), cost, libime::InvalidWordIndex);
                return true;
            },
            at);
    }

    bool step(Position& at, std::string_view syllable) const override {
        return !Trie::isNoPath(dict_.trie(slot_)->traverse(syllable, at));
    }

    bool hasWord(Position at, std::string_view word) const override {
        std::string tail(1, kPinyinHanziSeparator);
        tail += word;
        // The key must end here with a value. A word that is merely the beginning of a longer one
        // also has a path, but no value.
        return Trie::isValid(dict_.trie(slot_)->traverse(tail, at));
    }

    void forEachEntry(const WordVisitor& visit) const override {
        const Trie& trie = *dict_.trie(slot_);
        std::string key;
        trie.foreach([&](float cost, size_t len, Position leaf) {
            trie.suffix(key, len, leaf);
            size_t separator = key.find(kPinyinHanziSeparator);
            // Skips keys that are not a word with its reading: a reading has two bytes a syllable,
            // so the separator must be at an even offset, such as 4 for two syllables.
            if (separator != std::string::npos && separator % 2 == 0) {
                std::string_view view(key);
                visit(view.substr(0, separator), view.substr(separator + 1), cost, libime::InvalidWordIndex);
            }
            return true;
        });
    }

private:
    const libime::PinyinDictionary& dict_;
    size_t slot_;
};

// The mapped table. Node 0 is the root; nodes are numbered breadth first, so
// the children of a node are a run of consecutive nodes, ordered by their
// syllable, and a node's parent has a smaller number. Sections:
//   0  uint16  label[nodes]          the node's syllable: initial << 8 | final
//   1  uint32  parent[nodes]
//   2  uint32  childBegin[nodes + 1] children of n: childBegin[n] .. childBegin[n + 1]
//   3  uint32  wordBegin[nodes + 1]  words of n: wordBegin[n] .. wordBegin[n + 1], by their bytes
//   4  uint32  textBegin[words + 1]  a word's UTF-8 text in section 5
//   5  char    text
//   6  float   cost[words]
//   7  uint32  modelIndex[words]     the word's number in the language model
//   8  uint32  sample[2k]            word, its number: checked against the model in use
class MappedWords final : public PinyinWords {
public:
    void follow(Position at, size_t fuzzies, const libime::MatchedPinyinSyllables& syllables,
                Reached& out) const override {
        if (at >= nodes_) return;
        const auto [first, last] = children(static_cast<uint32_t>(at));
        for (const auto& [initial, finals] : syllables) {
            // Labels are sorted with the initial in the high byte, so all syllables of one initial
            // form a run. For an initial of 0x42 it goes from 0x4200 up to, but not including,
            // 0x4300. The upper bound is computed in 32 bits because 0xFF00 + 0x100 does not fit
            // in 16.
            const uint16_t high = static_cast<uint16_t>(static_cast<unsigned char>(initial) << 8);
            const uint32_t runBegin = lowerBound(first, last, high);
            const uint32_t runEnd = lowerBound(runBegin, last, static_cast<uint32_t>(high) + 0x100);
            if (runBegin == runEnd) continue;
            if (explicitFinals(finals)) {
                for (const auto& [final, fuzzy] : finals) {
                    const uint16_t label = high | static_cast<unsigned char>(final);
                    uint32_t child = lowerBound(runBegin, runEnd, label);
                    if (child < runEnd && labels_[child] == label) out.emplace_back(child, fuzzies + (fuzzy ? 1 : 0));
                }
            } else {
                for (uint32_t child = runBegin; child < runEnd; ++child) {
                    const char final = static_cast<char>(labels_[child] & 0xFF);
                    // Keeps to the same range of finals that TrieWords tries, so both sources give
                    // the same readings for a lone initial.
                    if (final >= libime::PinyinEncoder::firstFinal && final <= libime::PinyinEncoder::lastFinal) {
                        out.emplace_back(child, fuzzies + 1);
                    }
                }
            }
        }
    }

    void forEachWord(Position at, size_t syllables, const WordVisitor& visit) const override {
        if (at >= nodes_) return;
        const auto [first, last] = words(static_cast<uint32_t>(at));
        if (first == last) return;
        std::string encoded;
        // The table stores no reading beside a word, so it is rebuilt from the parents. If that
        // fails, or its length does not fit the syllables walked, nothing is reported.
        if (!encodedOf(static_cast<uint32_t>(at), encoded) || encoded.size() != syllables * 2) return;
        for (uint32_t w = first; w < last; ++w) visit(encoded, text(w), costs_[w], modelIndex(w));
    }

    bool step(Position& at, std::string_view syllable) const override {
        // Takes exactly one encoded syllable of two bytes. `at` is changed only on success, so
        // after a false the caller still has its old position.
        if (at >= nodes_ || syllable.size() != 2) return false;
        const auto [first, last] = children(static_cast<uint32_t>(at));
        const uint16_t label = static_cast<uint16_t>(static_cast<unsigned char>(syllable[0]) << 8 |
                                                     static_cast<unsigned char>(syllable[1]));
        const uint32_t child = lowerBound(first, last, label);
        if (child == last || labels_[child] != label) return false;
        at = child;
        return true;
    }

    bool hasWord(Position at, std::string_view word) const override {
        if (at >= nodes_) return false;
        const auto [first, last] = words(static_cast<uint32_t>(at));
        // Relies on the words of a node being sorted by their bytes, as pinyinWordsImage leaves
        // them.
        uint32_t lo = first, hi = last;
        while (lo < hi) {
            uint32_t mid = lo + (hi - lo) / 2;
            if (text(mid) < word) lo = mid + 1;
            else hi = mid;
        }
        return lo < last && text(lo) == word;
    }

    void forEachEntry(const WordVisitor& visit) const override {
        std::string encoded;
        // Starts after the root, which has no syllables. Going by node number yields shorter
        // readings before longer ones, since nodes are numbered breadth first.
        for (uint32_t node = 1; node < nodes_; ++node) {
            const auto [first, last] = words(node);
            if (first == last || !encodedOf(node, encoded)) continue;
            for (uint32_t w = first; w < last; ++w) visit(encoded, text(w), costs_[w], modelIndex(w));
        }
    }

    void useModel(const libime::LanguageModelBase& model) override {
        // Cleared first, so one sample that disagrees leaves the table without model numbers and
        // modelIndex answers InvalidWordIndex for each word. A sample pair of 3 and 17 demands
        // that the model number word 3 as 17.
        modelIndexes_ = nullptr;
        for (size_t i = 0; i + 1 < sampleSize_; i += 2) {
            if (sample_[i] >= words_ || model.index(text(sample_[i])) != sample_[i + 1]) return;
        }
        modelIndexes_ = candidateIndexes_;
    }

    static std::unique_ptr<PinyinWords> map(const std::string& path, std::string& why) {
        MappedSections file;
        if (!mapSectionFile(path, kWordsKind, 9, file, why)) return nullptr;
        const auto& s = file.sections;
        const size_t nodes = s[0].size() / sizeof(uint16_t);
        const size_t words = s[6].size() / sizeof(float);
        // Checks the lengths before the bytes are viewed as arrays: 3 nodes need 6 bytes of
        // labels, 12 of parents and 16 of childBegin. The count limits keep `nodes + 1` and `words
        // + 1` within 32 bits. The values inside the arrays are checked where they are used, by
        // run, text and encodedOf.
        if (nodes == 0 || s[0].size() % sizeof(uint16_t) != 0 || s[1].size() != nodes * sizeof(uint32_t) ||
            s[2].size() != (nodes + 1) * sizeof(uint32_t) || s[3].size() != (nodes + 1) * sizeof(uint32_t) ||
            s[4].size() != (words + 1) * sizeof(uint32_t) || s[6].size() % sizeof(float) != 0 ||
            s[7].size() != words * sizeof(uint32_t) || s[8].size() % (2 * sizeof(uint32_t)) != 0 ||
            nodes > UINT32_MAX - 1 || words > UINT32_MAX - 1) {
            why = path + ": the arrays of the table do not fit together";
            return nullptr;
        }
        // Plain new, because std::make_unique cannot reach the private constructor.
        std::unique_ptr<MappedWords> table(new MappedWords);
        // The pointers set below view memory that this handle keeps alive, so it has to stay with
        // the table for as long as the table lives.
        table->storage_ = file.storage;
        table->labels_ = reinterpret_cast<const uint16_t*>(s[0].data());
        table->parents_ = reinterpret_cast<const uint32_t*>(s[1].data());
        table->childBegin_ = reinterpret_cast<const uint32_t*>(s[2].data());
        table->wordBegin_ = reinterpret_cast<const uint32_t*>(s[3].data());
        table->textBegin_ = reinterpret_cast<const uint32_t*>(s[4].data());
        table->text_ = s[5];
        table->costs_ = reinterpret_cast<const float*>(s[6].data());
        table->candidateIndexes_ = reinterpret_cast<const uint32_t*>(s[7].data());
        table->sample_ = reinterpret_cast<const uint32_t*>(s[8].data());
        // Counts single numbers, not pairs, which is why useModel moves on by 2.
        table->sampleSize_ = s[8].size() / sizeof(uint32_t);
        table->nodes_ = static_cast<uint32_t>(nodes);
        table->words_ = static_cast<uint32_t>(words);
        return table;
    }

private:
    MappedWords() = default;

    // A run [begin, end) from two bounds read from the file, empty where they
    // are out of order or out of range.
    static std::pair<uint32_t, uint32_t> run(uint32_t begin, uint32_t end, uint32_t limit) {
        if (begin > end || end > limit) return {0, 0};
        return {begin, end};
    }
    std::pair<uint32_t, uint32_t> children(uint32_t node) const {
        // Reading `node + 1` is within the array even for the last node, as the array has one
        // entry more than there are nodes.
        return run(childBegin_[node], childBegin_[node + 1], nodes_);
    }
    std::pair<uint32_t, uint32_t> words(uint32_t node) const {
        return run(wordBegin_[node], wordBegin_[node + 1], words_);
    }
    libime::WordIndex modelIndex(uint32_t word) const {
        return modelIndexes_ ? modelIndexes_[word] : libime::InvalidWordIndex;
    }
    std::string_view text(uint32_t word) const {
        const uint32_t begin = textBegin_[word], end = textBegin_[word + 1];
        // Bounds out of order or past the text give an empty word instead of a read outside the
        // section.
        if (begin > end || end > text_.size()) return {};
        return text_.substr(begin, end - begin);
    }
    // First node of [first, last) whose label is not below `label`.
    uint32_t lowerBound(uint32_t first, uint32_t last, uint32_t label) const {
        while (first < last) {
            uint32_t mid = first + (last - first) / 2;
            if (labels_[mid] < label) first = mid + 1;
            else last = mid;
        }
        return first;
    }
    // The syllables from the root to `node`; false where the parents do not
    // lead back to the root.
    bool encodedOf(uint32_t node, std::string& out) const {
        out.clear();
        for (size_t depth = 0; node != 0; ++depth) {
            // Each parent must have a smaller number, so the climb cannot run in a circle. A node
            // 64 syllables deep still passes, one at 65 does not.
            if (depth == kLongestWord || parents_[node] >= node) return false;
            // The bytes are gathered back to front, final before initial, and the reversal puts
            // them right: syllables ab and cd are pushed as d, c, b, a and come out as abcd.
            out.push_back(static_cast<char>(labels_[node] & 0xFF));
            out.push_back(static_cast<char>(labels_[node] >> 8));
            node = parents_[node];
        }
        std::reverse(out.begin(), out.end());
        return true;
    }

    std::shared_ptr<const void> storage_;
    const uint16_t* labels_ = nullptr;
    const uint32_t* parents_ = nullptr;
    const uint32_t* childBegin_ = nullptr;
    const uint32_t* wordBegin_ = nullptr;
    const uint32_t* textBegin_ = nullptr;
    std::string_view text_;
    const float* costs_ = nullptr;
    const uint32_t* candidateIndexes_ = nullptr;  // as the file has them
    const uint32_t* modelIndexes_ = nullptr;      // the same, once the model in use agrees
    const uint32_t* sample_ = nullptr;
    size_t sampleSize_ = 0;
    uint32_t nodes_ = 0;
    uint32_t words_ = 0;
};

template <typename T>
std::string_view bytesOf(const std::vector<T>& v) {
    // A view without a copy, in the machine's own byte order; the vector must stay unchanged while
    // the view is in use.
    return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)};
}

}  // namespace

std::unique_ptr<PinyinWords> pinyinWordsOfTrie(const libime::PinyinDictionary& dict, size_t slot) {
    return std::make_unique<TrieWords>(dict, slot);
}

std::unique_ptr<PinyinWords> mapPinyinWords(const std::string& path, std::string& why) {
    return MappedWords::map(path, why);
}

std::string pinyinWordsImage(const PinyinWords& source, const libime::LanguageModelBase& model) {
    struct Node {
        // An ordered map, because lowerBound needs the children of a node sorted by label. The
        // values are indexes into `built`, which stay right when that vector moves its elements.
        std::map<uint16_t, size_t> children;
        std::vector<std::pair<std::string, float>> words;
    };
    std::vector<Node> built(1);
    source.forEachEntry([&](std::string_view encoded, std::string_view word, float cost, libime::WordIndex) {
        size_t node = 0;
        for (size_t i = 0; i + 1 < encoded.size(); i += 2) {
            const uint16_t label = static_cast<uint16_t>(static_cast<unsigned char>(encoded[i]) << 8 |
                                                         static_cast<unsigned char>(encoded[i + 1]));
            // built.size() is read before the new node is appended, so it is the index that node
            // will get. If the label exists already, its child is used and nothing is appended.
            auto [it, added] = built[node].children.emplace(label, built.size());
            if (added) built.emplace_back();
            node = it->second;
        }
        built[node].words.emplace_back(word, cost);
    });
    // The root takes entry 0 in both arrays with filler values; encodedOf stops at node 0 before
    // reading them.
    std::vector<uint16_t> labels{0};
    std::vector<uint32_t> parents{0}, childBegin, wordBegin, textBegin;
    std::vector<float> costs;
    std::vector<uint32_t> modelIndexes;
    std::string text;
    // Breadth first: each node's children get consecutive numbers.
    std::deque<size_t> order{0};
    for (uint32_t number = 0; !order.empty(); ++number) {
        Node& node = built[order.front()];
        order.pop_front();
        // Children are appended to `labels` and to the queue in the same order, so a node's place
        // in `labels` is also its number. A root with two children gets childBegin 1 and they
        // become 1 and 2; node 1 then begins at 3, which closes the root's run as [1, 3).
        childBegin.push_back(static_cast<uint32_t>(labels.size()));
        for (const auto& [label, child] : node.children) {
            labels.push_back(label);
            parents.push_back(number);
            order.push_back(child);
        }
        wordBegin.push_back(static_cast<uint32_t>(costs.size()));
        // Sorts by text and, for equal texts, by cost; the binary search in hasWord depends on it.
        std::sort(node.words.begin(), node.words.end());
        for (const auto& [word, cost] : node.words) {
            // textBegin, costs and modelIndexes grow together, so one word number serves for all
            // three.
            textBegin.push_back(static_cast<uint32_t>(text.size()));
            text += word;
            costs.push_back(cost);
            modelIndexes.push_back(model.index(word));
        }
    }
    // The closing entries end the last node's runs and the last word's text, and give the arrays
    // the extra element that map checks for.
    childBegin.push_back(static_cast<uint32_t>(labels.size()));
    wordBegin.push_back(static_cast<uint32_t>(costs.size()));
    textBegin.push_back(static_cast<uint32_t>(text.size()));
    // Words spread over the table, to tell whether a model numbers them alike.
    std::vector<uint32_t> sample;
    constexpr size_t kSampled = 256;
    // 1000 words give a step of 3 and 334 samples; 100 words are all sampled. Below 256 words the
    // division gives 0, and without the minimum of 1 the loop would not move on.
    for (size_t w = 0; w < costs.size(); w += std::max<size_t>(1, costs.size() / kSampled)) {
        sample.push_back(static_cast<uint32_t>(w));
        sample.push_back(modelIndexes[w]);
    }
    // The order of the sections is the one map reads them in, so the two have to change together.
    return sectionFileImage(kWordsKind, {bytesOf(labels), bytesOf(parents), bytesOf(childBegin), bytesOf(wordBegin),
                                         bytesOf(textBegin), text, bytesOf(costs), bytesOf(modelIndexes),
                                         bytesOf(sample)});
}

}  // namespace zorath
