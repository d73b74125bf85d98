#include "pinyin_decoding.h"

#include <libime/core/lattice.h>
#include <libime/core/segmentgraph.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "best_sentences.h"
#include "key_graph.h"
#include "pinyin_backend.h"
#include "pinyin_matcher.h"
#include "ranking_decoder.h"
#include "sdk/zorath_api.h"
#include "utf16_text.h"
#include "word_filter.h"

namespace zorath {
namespace {

// What a word covering fewer segments than all of them loses per segment
// left over, as a share of the model's penalty for an unknown word; the same
// measure the decoder's own candidate list uses, so single words and
// sentences keep their usual order.
constexpr float kDistancePenaltyShare = 1.0F / 1.8F;
// A respelling of the keys is taken as a tenth as likely as the keys as typed.
constexpr float kRespellingCost = -1.0F;
// Context words scored into the state: the model looks back two words.
constexpr size_t kContextWords = 2;
constexpr size_t kLongestContextWord = 4;  // characters
constexpr char kVowels[] = "aeiouv";

// The readings of the keys, each decoded on its own.
enum SpellingKind : size_t { kAsTyped, kCompleted, kTransposed, kSwappedLR, kSpellingKinds };

// Equal-length fixes of transpositions the decoder's own typo table misses.
const struct {
    const char* typed;
    const char* meant;
} kTranspositions[] = {{"oa", "ao"}};

bool isSyllable(std::string_view s) {
    for (const auto& [initial, finals] : libime::PinyinEncoder::stringToSyllables(s, libime::PinyinFuzzyFlag::None)) {
        for (const auto& [final, fuzzy] : finals) {
            if (!fuzzy && libime::PinyinEncoder::isValidInitialFinal(initial, final)) return true;
        }
    }
    return false;
}

// "zhon" is no syllable and no syllable's initial, so the decoder splits it
// into zh, o and n. Where one more "g" makes the last letters a syllable
// ("-on", "-ion"), that is what the user is typing.
std::string completedSpelling(const std::string& keys) {
    size_t runStart = keys.find_last_not_of("abcdefghijklmnopqrstuvwxyz");
    runStart = runStart == std::string::npos ? 0 : runStart + 1;
    if (keys.size() - runStart < 2 || keys.back() != 'n') return std::string();
    constexpr size_t kLongestSyllable = 6;
    for (size_t len = std::min(kLongestSyllable - 1, keys.size() - runStart); len >= 2; --len) {
        std::string_view tail(keys.data() + keys.size() - len, len);
        if (isSyllable(tail)) return std::string();
        if (isSyllable(std::string(tail) + "g")) return keys + "g";
    }
    return std::string();
}

std::string transposedSpelling(const std::string& keys) {
    std::string out = keys;
    bool changed = false;
    for (const auto& t : kTranspositions) {
        size_t n = std::char_traits<char>::length(t.typed);
        for (size_t at = out.find(t.typed); at != std::string::npos; at = out.find(t.typed, at + n)) {
            out.replace(at, n, t.meant);
            changed = true;
        }
    }
    return changed ? out : std::string();
}

std::string swappedLR(const std::string& keys) {
    if (keys.find_first_of("lr") == std::string::npos) return std::string();
    std::string out = keys;
    for (char& c : out) {
        if (c == 'l') c = 'r';
        else if (c == 'r') c = 'l';
    }
    return out;
}

// The model's score of the sentence's words after `state`, with what the
// decoder charged each word for its reading.
float sentenceScore(const libime::SentenceResult& result, libime::State state, const libime::LanguageModelBase& model) {
    float score = 0;
    libime::State next;
    for (const auto* node : result.sentence()) {
        score += node->cost() + model.score(state, *node, next);
        state = next;
    }
    return score;
}

// The candidates' texts seen so far, each the words' texts joined; found
// without joining them (a key lists thousands of candidates at a word's
// first key).
class TextSet {
public:
    explicit TextSet(size_t most) {
        size_t slots = 16;
        while (slots < 2 * most) slots *= 2;
        slots_.assign(slots, Slot{});
    }
    // Whether the text was new.
    bool insert(const DecodedWords& words) {
        uint64_t hash = hashOf(words);
        for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (!slot.words.begin()) {
                slot = Slot{hash, words};
                return true;
            }
            if (slot.hash == hash && sameText(slot.words, words)) return false;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        DecodedWords words;
    };
    static uint64_t hashOf(const DecodedWords& words) {
        uint64_t h = kHashStart;
        for (const DecodedWord& w : words) h = hashOn(h, w.text);
        return mixHash(h);
    }
    // The joined texts compared a byte at a time across the words' bounds.
    static bool sameText(const DecodedWords& a, const DecodedWords& b) {
        size_t wa = 0, wb = 0, ca = 0, cb = 0;
        for (;;) {
            while (wa < a.size() && ca == a[wa].text.size()) ++wa, ca = 0;
            while (wb < b.size() && cb == b[wb].text.size()) ++wb, cb = 0;
            if (wa == a.size() || wb == b.size()) return wa == a.size() && wb == b.size();
            if (a[wa].text[ca++] != b[wb].text[cb++]) return false;
        }
    }

    std::vector<Slot> slots_;
};

}  // namespace

size_t DecodedWord::bound(size_t i) const { return std::min((*path)[i]->index(), keyCount); }

std::string DecodedSentence::text() const {
    std::string out;
    for (const DecodedWord& w : words) out += w.text;
    return out;
}

// One reading of the keys after the selection, decoded incrementally: the
// graph of the previous keys takes on the new one (key_graph.h), and only
// words ending after the first node whose way on changed are decoded again.
struct PinyinDecoding::Decoded {
    KeyGraph graph;
    libime::Lattice lattice;
    MatchedPaths match;
};

struct PinyinDecoding::Spelling : Decoded {
    // Starts over; what was decoded is freed later (leftovers.h).
    void reset(Leftovers& leftovers) {
        if (graph.size() == 0) return;
        leftovers.keep(std::make_unique<Decoded>(std::move(static_cast<Decoded&>(*this))));
        graph = KeyGraph();
        lattice = libime::Lattice();
        match = MatchedPaths();
    }
    std::string text;      // empty: not in use for these keys
    size_t keyCount = 0;   // keys it reads; a completion reads past them
    float cost = 0;
    uint64_t generation = 0;
};

PinyinDecoding::PinyinDecoding(PinyinBackend& backend, const PinyinOptions& options)
    : backend_(backend), options_(options) {
    for (size_t i = 0; i < kSpellingKinds; ++i) {
        spellings_.push_back(std::make_unique<Spelling>());
        // A completion only adds what the typed keys began; the other
        // respellings read keys the user did not type.
        spellings_.back()->cost = i == kTransposed || i == kSwappedLR ? kRespellingCost : 0;
    }
    // What was matched may have moved in a changed trie: every reading is
    // matched and decoded again.
    dictionaryChanged_ = backend_.dict().connect<libime::TrieDictionary::dictionaryChanged>([this](size_t) {
        ++stateGeneration_;
        dirty_ = true;
    });
}

PinyinDecoding::~PinyinDecoding() {
    // A composer is made afresh for every composition.
    for (auto& s : spellings_) s->reset(backend_.leftovers());
}

void PinyinDecoding::setContext(const std::string& text) {
    contextWords_.clear();
    ++stateGeneration_;
    dirty_ = true;
    // The last words of the text, each the longest ending the model knows;
    // a character it does not know ends the look-back.
    auto chars = splitUtf8Chars(text);
    const auto& model = backend_.model();
    std::vector<std::string> words;
    size_t end = chars.size();
    while (end > 0 && words.size() < kContextWords) {
        size_t found = 0;
        std::string word;
        for (size_t len = std::min(kLongestContextWord, end); len >= 1; --len) {
            std::string candidate;
            for (size_t i = end - len; i < end; ++i) candidate += chars[i];
            // The system model's words only: a learned sentence would be one
            // unknown word to the model and hide the words inside it.
            if (!model.libime::LanguageModel::isUnknown(model.index(candidate), candidate)) {
                found = len;
                word = candidate;
                break;
            }
        }
        if (!found) break;
        words.insert(words.begin(), word);
        end -= found;
    }
    for (const std::string& w : words) {
        contextWords_.push_back(std::make_unique<libime::WordNode>(w, model.index(w)));
    }
}

void PinyinDecoding::setKeys(std::string keys) {
    if (keys == keys_) return;
    keys_ = std::move(keys);
    while (!selections_.empty() && selections_.back().end > keys_.size()) {
        selections_.pop_back();
        ++stateGeneration_;
    }
    dirty_ = true;
}

void PinyinDecoding::clear() {
    keys_.clear();
    selections_.clear();
    candidates_.clear();
    for (auto& s : spellings_) s->reset(backend_.leftovers());
    ++stateGeneration_;
    dirty_ = true;
}

size_t PinyinDecoding::selectedLength() const { return selections_.empty() ? 0 : selections_.back().end; }

void PinyinDecoding::select(size_t index) {
    const auto& list = candidates();
    if (index >= list.size()) return;
    Selection selection;
    selection.end = selectedLength() + list[index].end();
    const auto& model = backend_.model();
    for (const DecodedWord& w : list[index].words) {
        selection.words.push_back(std::make_unique<libime::WordNode>(w.text, model.index(w.text)));
    }
    selections_.push_back(std::move(selection));
    ++stateGeneration_;
    dirty_ = true;
}

void PinyinDecoding::cancel() {
    if (selections_.empty()) return;
    selections_.pop_back();
    ++stateGeneration_;
    dirty_ = true;
}

const std::vector<DecodedSentence>& PinyinDecoding::candidates() {
    if (dirty_) decode();
    return candidates_;
}

void PinyinDecoding::respell(const std::string& keys) {
    for (auto& s : spellings_) {
        s->text.clear();
        s->keyCount = keys.size();
    }
    spellings_[kAsTyped]->text = keys;
    if (options_.doublePinyin) return;
    spellings_[kCompleted]->text = completedSpelling(keys);
    if (options_.correction) spellings_[kTransposed]->text = transposedSpelling(keys);
    if (options_.fuzzyBits & (FUZZY_L_R | FUZZY_R_L)) spellings_[kSwappedLR]->text = swappedLR(keys);
}

void PinyinDecoding::decode() {
    dirty_ = false;
    candidates_.clear();
    size_t start = selectedLength();
    if (start >= keys_.size()) return;
    // A composition's first key costs several times any later one: what
    // compositions before left is freed there (leftovers.h).
    if (start == 0 && keys_.size() == 1) backend_.leftovers().freeAll();
    respell(keys_.substr(start));

    libime::PinyinIME& ime = backend_.ime();
    auto& model = backend_.model();
    // Keys that spell no vowel are initials alone ("nh", "dbq"): so little
    // is typed that the text before would decide on its own, and after 比较
    // "nh" would give 浓厚 instead of 你好. They are read as at the start of
    // a text. (In double pinyin every key pair is a whole syllable.)
    const bool initialsOnly =
        !options_.doublePinyin && keys_.find_first_of(kVowels, start) == std::string::npos;
    const bool seeded = !contextWords_.empty() && !initialsOnly;
    if (seeded != seeded_) {
        seeded_ = seeded;
        ++stateGeneration_;
    }
    auto stateAfter = [&](bool withText) {
        libime::State state = model.nullState();
        auto scoreInto = [&](const libime::WordNode& word) {
            libime::State next;
            model.score(state, word, next);
            state = next;
        };
        if (withText) {
            for (const auto& w : contextWords_) scoreInto(*w);
        }
        for (const Selection& s : selections_) {
            for (const auto& w : s.words) scoreInto(*w);
        }
        return state;
    };
    const libime::State state = stateAfter(seeded_);
    const libime::State withoutText = seeded_ ? stateAfter(false) : state;
    RankingDecoder& decoder = backend_.decoder();
    decoder.setFullPinyin(!options_.doublePinyin);
    decoder.setTextBefore(seeded_ ? &state : nullptr, &withoutText);
    const float distancePenalty = model.unknownPenalty() * kDistancePenaltyShare;

    // A candidate while the list is gathered: its words in words_.
    struct Found {
        size_t first;
        size_t count;
        float score;
        bool best;  // a spelling's best sentence: listed before single words
    };
    words_.clear();
    std::vector<Found> found;
    for (auto& sp : spellings_) {
        Spelling& s = *sp;
        // A spelling not needed for these keys keeps its lattice: when it is
        // needed again a few keys on, only what changed is decoded.
        if (s.text.empty()) continue;
        if (s.generation != stateGeneration_) {
            s.reset(backend_.leftovers());
            s.generation = stateGeneration_;
        }
        s.match.setReading(ime.fuzzyFlags(), options_.doublePinyin ? ime.shuangpinProfile() : nullptr);
        libime::SegmentGraph graph =
            options_.doublePinyin
                ? libime::PinyinEncoder::parseUserShuangpin(s.text, *ime.shuangpinProfile(), ime.fuzzyFlags())
                : libime::PinyinEncoder::parseUserPinyin(s.text, ime.fuzzyFlags());
        const auto* kept = s.graph.update(graph, [&s](const std::unordered_set<const libime::SegmentGraphNode*>& nodes) {
            s.lattice.discardNode(nodes);
            s.match.discardNodes(nodes);
        });
        if (kept) s.match.rematch(kept);
        decoder.startDecoding(ime.frameSize());
        // The decoder's own search back from the end is asked for the best
        // sentence alone; the n best come from bestSentences().
        decoder.decode(s.lattice, s.graph, 1, state, ime.maxDistance(), ime.minPath(), ime.beamSize(),
                       ime.frameSize(), &s.match);
        const auto sentences =
            bestSentences(s.lattice, s.graph, model, ime.nbest(), ime.maxDistance(), ime.minPath());

        // A completion's extra keys belong to the last word; a word that
        // reads only them has no key of its own and its sentence is dropped.
        auto add = [&](const libime::LatticeNode& node) {
            DecodedWord w;
            w.text = node.word();
            w.encodedPinyin = encodedPinyinOf(node);
            w.path = &node.path();
            w.keyCount = s.keyCount;
            if (w.bound(0) >= s.keyCount) return false;
            words_.push_back(w);
            return true;
        };
        // Keeps the words added since `first` as a candidate, or drops them.
        auto keep = [&](size_t first, bool ok, float score, bool best) {
            if (!ok || words_.size() == first) {
                words_.resize(first);
                return;
            }
            found.push_back(Found{first, words_.size() - first, score + s.cost, best});
        };
        auto convert = [&](const libime::SentenceResult& result, float score) {
            size_t first = words_.size();
            bool ok = true;
            for (const auto* node : result.sentence()) {
                if (!(ok = add(*node))) break;
            }
            keep(first, ok, score, true);
        };
        // The words up to a lattice node, read back from it without building
        // the decoder's own sentence first.
        auto convertFrom = [&](const libime::LatticeNode& last, float adjust) {
            size_t first = words_.size();
            bool ok = true;
            for (const auto* node = &last; ok && node->prev(); node = node->prev()) {
                if (node->to()) ok = add(*node);
            }
            if (ok) std::reverse(words_.begin() + static_cast<long>(first), words_.end());
            keep(first, ok, last.score() + adjust, false);
        };
        // The decoder keeps one path into each word, the best by the words
        // before it, though the model looks back two words: a path it
        // dropped can be the better one for the word after. Its n best
        // sentences are scored again along their own words; the best of
        // them is the spelling's sentence.
        const libime::SentenceResult* best = nullptr;
        float bestScore = -std::numeric_limits<float>::max();
        for (const libime::SentenceResult& sentence : sentences) {
            float score = sentenceScore(sentence, state, model);
            if (score > bestScore) {
                bestScore = score;
                best = &sentence;
            }
        }
        if (best) convert(*best, bestScore);
        // Then the words and phrases from the first key, farthest end first,
        // as the decoder's own list has them.
        const auto* bos = &s.graph.start();
        for (size_t i = s.graph.size(); i > 0; --i) {
            float min = 0;
            float max = -std::numeric_limits<float>::max();
            for (const auto& graphNode : s.graph.nodes(i)) {
                float adjust = static_cast<float>(s.graph.distanceToEnd(graphNode)) * distancePenalty;
                for (const auto& latticeNode : s.lattice.nodes(&graphNode)) {
                    if (latticeNode.from() != bos) continue;
                    if (!model.isNodeUnknown(latticeNode)) {
                        min = std::min(min, latticeNode.score());
                        max = std::max(max, latticeNode.score());
                    }
                    convertFrom(latticeNode, adjust);
                }
            }
            for (const auto& graphNode : s.graph.nodes(i)) {
                float adjust = static_cast<float>(s.graph.distanceToEnd(graphNode)) * distancePenalty;
                for (const auto& latticeNode : s.lattice.nodes(&graphNode)) {
                    if (latticeNode.from() != bos && latticeNode.score() > min &&
                        latticeNode.score() + ime.maxDistance() > max) {
                        convertFrom(latticeNode, adjust);
                    }
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.best != b.best) return a.best;
        return a.score > b.score;
    });
    // The first candidate of each text is listed.
    TextSet seen(found.size());
    candidates_.reserve(found.size());
    for (const Found& f : found) {
        DecodedWords words(words_.data() + f.first, f.count);
        if (seen.insert(words)) candidates_.push_back(DecodedSentence{words, f.score});
    }
}

}  // namespace zorath
