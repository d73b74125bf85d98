#include "user_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <streambuf>

namespace zorath {
namespace {

constexpr size_t kRefillAfter = 100000;

// The history scores its sentence marks as words of its own.
constexpr std::string_view kSentenceStart = "<s>";
constexpr std::string_view kSentenceEnd = "</s>";

// The history's dump writes a sentence a line with its words between
// spaces. A word holding a space or a line break may come out split, so such
// words are never taken as "certainly not used" (see mayBeInHistory); every
// other word comes out whole and goes into the filter as it is written, with
// each pair of words next to each other (the sentence marks around them),
// without the dump ever being held in memory.
bool splitsInDump(char c) { return c == ' ' || c == '\n'; }

bool splitsInDump(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return splitsInDump(c); });
}

class DumpToFilter : public std::streambuf {
public:
    DumpToFilter(WordFilter& words, WordFilter& pairs) : words_(words), pairs_(pairs) {}
    void finish() {
        finishWord();
        finishLine();
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) put(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) put(s[i]);
        return n;
    }

private:
    void put(char c) {
        if (!splitsInDump(c)) {
            word_ += c;
            return;
        }
        finishWord();
        if (c == '\n') finishLine();
    }
    void finishWord() {
        if (word_.empty()) return;
        words_.insert(word_);
        pairs_.insertHash(pairHash(before_, word_));
        before_.swap(word_);
        word_.clear();
    }
    void finishLine() {
        if (before_ != kSentenceStart) pairs_.insertHash(pairHash(before_, kSentenceEnd));
        before_ = kSentenceStart;
    }

    WordFilter& words_;
    WordFilter& pairs_;
    std::string word_;
    std::string before_ = std::string(kSentenceStart);
};

// libime's mix of the two scores, operation for operation, so that the float
// comes out the same.
const float kLogOf10 = std::log(10);
constexpr float kLeastFloatLog10 = -38.23080944932561;

float log1p10exp(float x) { return x < kLeastFloatLog10 ? 0. : std::log1p(std::pow(10, x)) / kLogOf10; }

float sumLogProb(float a, float b) { return a > b ? (a + log1p10exp(b - a)) : (b + log1p10exp(a - b)); }

// The word the history reads as the one before, from the state's tail.
const libime::WordNode* wordBefore(const libime::State& state) {
    const libime::WordNode* word;
    std::memcpy(&word, state.data() + libime::StateSize - sizeof word, sizeof word);
    return word;
}

void setWordBefore(libime::State& state, const libime::WordNode* word) {
    std::memcpy(state.data() + libime::StateSize - sizeof word, &word, sizeof word);
}

}  // namespace

UserModel::UserModel(std::shared_ptr<const libime::StaticLanguageModelFile> file)
    : libime::UserLanguageModel(std::move(file)),
      unknown_(libime::UserLanguageModel::unknown()),
      weight_(historyWeight()),
      unknownPenalty_(history().unknownPenalty()),
      systemShare_(std::log10(1 - weight_)),
      systemLogWeight_(static_cast<float>(std::log10(static_cast<double>(1 - weight_)))),
      historyLogWeight_(static_cast<float>(std::log10(static_cast<double>(weight_)))),
      unknownHistoryTerm_(std::pow(10.0, static_cast<double>(unknownPenalty_ + std::log10(weight_)))),
      systemAlone_(std::numeric_limits<double>::infinity()) {
    // Once 10^(system + log10(1 - w)) is more than ten times the history's
    // term, the mix is below system + log10(1 - w) + log10(1.1), which for a
    // weight above 0.1 is below the system score by a wide margin: max()
    // returns the system score, and pow and log10 need not be taken.
    constexpr double kMargin = 0.01;
    if (systemShare_ + std::log10(1.1) < -kMargin) {
        systemAlone_ = std::log10(unknownHistoryTerm_) + 1 - systemShare_ + kMargin;
    }
    refillFilter();
}

bool UserModel::mayBeInHistory(std::string_view word) const {
    // The history's trie takes no word without text (libime throws), so the
    // sentence's end node, which has none, is scored as a word never used:
    // nearly a third of all scores.
    if (word.empty()) return false;
    if (splitsInDump(word)) return true;
    return inHistory_.mayContain(word);
}

bool UserModel::mayFollowInHistory(std::string_view first, std::string_view second) const {
    if (first.empty() || second.empty() || splitsInDump(first) || splitsInDump(second)) return true;
    return pairsInHistory_.mayContainHash(pairHash(first, second));
}

// The history weighs the pair of words and the word alone; without the pair
// its score is the word's alone whatever came before, computed once.
float UserModel::historyScoreAlone(std::string_view before, std::string_view word) const {
    uint64_t hash = wordHash(word);
    float score;
    if (historyAlone_.find(word, hash, score)) return score;
    score = history().score(before, word);
    historyAlone_.put(word, hash, score);
    return score;
}

// libime mixes the two as max(system, log10((1 - w)·10^system + w·10^history))
// for the history's weight w. For a word the history never saw, the history's
// score is its unknown-word penalty, and the sum is taken in double over the
// float logs system + log10(1 - w) and penalty + log10(w): compared with
// UserLanguageModel::score over 160,000 distinct system scores, this gives
// the same float every time, which rounding any step otherwise does not.
float UserModel::score(const libime::State& state, const libime::WordNode& word,
                       libime::State& out) const {
    if (historyWeight() != weight_ || history().unknownPenalty() != unknownPenalty_) {
        return libime::UserLanguageModel::score(state, word, out);
    }
    const bool used = mayBeInHistory(word.word());
    float alone = 0;
    if (used) {
        const libime::WordNode* before = wordBefore(state);
        std::string_view beforeText = before ? std::string_view(before->word()) : std::string_view();
        if (beforeText.empty()) beforeText = kSentenceStart;
        if (mayFollowInHistory(beforeText, word.word())) return libime::UserLanguageModel::score(state, word, out);
        alone = historyScoreAlone(beforeText, word.word());
    }
    float system = libime::LanguageModel::score(state, word, out);
    // The history reads the word before from the state's tail, as libime's
    // own score leaves it.
    setWordBefore(out, &word);
    if (used) return std::max(system, sumLogProb(system + systemLogWeight_, alone + historyLogWeight_));
    if (system > systemAlone_) return system;
    double mixed = std::log10(std::pow(10.0, static_cast<double>(system + systemShare_)) + unknownHistoryTerm_);
    return std::max(system, static_cast<float>(mixed));
}

// A word is unknown when neither the system model nor the history knows it
// (libime asks both); one the system model knows needs no look at the
// history, nor the hashing of its text.
bool UserModel::isUnknown(libime::WordIndex idx, std::string_view word) const {
    if (idx != unknown_) return false;
    return !mayBeInHistory(word) || libime::UserLanguageModel::isUnknown(idx, word);
}

libime::WordIndex UserModel::index(std::string_view word) const {
    uint64_t hash = wordHash(word);
    libime::WordIndex idx;
    if (indexes_.find(word, hash, idx)) return idx;
    idx = libime::LanguageModel::index(word);
    indexes_.put(word, hash, idx);
    return idx;
}

void UserModel::addToHistory(const std::vector<std::string>& sentence) {
    // Into the filters first: a word or pair must never be in the history
    // unknown to them.
    std::string_view before = kSentenceStart;
    for (const std::string& word : sentence) {
        inHistory_.insert(word);
        pairsInHistory_.insertHash(pairHash(before, word));
        before = word;
    }
    if (!sentence.empty()) pairsInHistory_.insertHash(pairHash(before, kSentenceEnd));
    libime::UserLanguageModel::history().add(sentence);
    historyChanged();
    addedSinceFill_ += sentence.size();
    if (addedSinceFill_ >= kRefillAfter) refillFilter();
}

void UserModel::forget(std::string_view word) {
    libime::UserLanguageModel::history().forget(word);
    historyChanged();
}

void UserModel::clearHistory() {
    libime::UserLanguageModel::history().clear();
    refillFilter();
}

void UserModel::load(std::istream& in) {
    try {
        libime::UserLanguageModel::load(in);
    } catch (...) {
        refillFilter();  // whatever part was read
        throw;
    }
    refillFilter();
}

void UserModel::historyChanged() { historyAlone_.clear(); }

void UserModel::refillFilter() {
    inHistory_.clear();
    pairsInHistory_.clear();
    inHistory_.insert(kSentenceStart);
    inHistory_.insert(kSentenceEnd);
    DumpToFilter filler(inHistory_, pairsInHistory_);
    std::ostream out(&filler);
    libime::UserLanguageModel::history().dump(out);
    out.flush();
    filler.finish();
    addedSinceFill_ = 0;
    historyChanged();
}

}  // namespace zorath
