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
constexpr std::string_view kHistoryMarks[] = {"<s>", "</s>"};

// The history's dump writes a sentence a line with its words between
// spaces. A word holding a space or a line break may come out split, so such
// words are never taken as "certainly not used" (see mayBeInHistory); every
// other word comes out whole and goes into the filter as it is written,
// without the dump ever being held in memory.
bool splitsInDump(char c) { return c == ' ' || c == '\n'; }

class DumpToFilter : public std::streambuf {
public:
    explicit DumpToFilter(WordFilter& filter) : filter_(filter) {}
    void finish() {
        if (!word_.empty()) filter_.insert(word_);
        word_.clear();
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
        if (splitsInDump(c)) {
            finish();
        } else {
            word_ += c;
        }
    }

    WordFilter& filter_;
    std::string word_;
};

}  // namespace

UserModel::UserModel(std::shared_ptr<const libime::StaticLanguageModelFile> file)
    : libime::UserLanguageModel(std::move(file)),
      weight_(historyWeight()),
      unknownPenalty_(history().unknownPenalty()),
      systemShare_(std::log10(1 - weight_)),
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
    if (word.empty() || std::any_of(word.begin(), word.end(), splitsInDump)) return true;
    return inHistory_.mayContain(word);
}

// libime mixes the two as max(system, log10((1 - w)·10^system + w·10^history))
// for the history's weight w, with the sum taken in double over the float
// logs system + log10(1 - w) and history + log10(w): compared with
// UserLanguageModel::score over 160,000 distinct system scores, this gives
// the same float every time, which rounding any step otherwise does not.
float UserModel::score(const libime::State& state, const libime::WordNode& word,
                       libime::State& out) const {
    if (mayBeInHistory(word.word()) || historyWeight() != weight_ ||
        history().unknownPenalty() != unknownPenalty_) {
        return libime::UserLanguageModel::score(state, word, out);
    }
    float system = libime::LanguageModel::score(state, word, out);
    // The history reads the word before from the state's tail, as libime's
    // own score leaves it.
    const libime::WordNode* previous = &word;
    std::memcpy(out.data() + libime::StateSize - sizeof previous, &previous, sizeof previous);
    if (system > systemAlone_) return system;
    double mixed = std::log10(std::pow(10.0, static_cast<double>(system + systemShare_)) + unknownHistoryTerm_);
    return std::max(system, static_cast<float>(mixed));
}

// A word is unknown when neither the system model nor the history knows it
// (libime asks both); one the system model knows needs no look at the
// history, nor the hashing of its text.
bool UserModel::isUnknown(libime::WordIndex idx, std::string_view word) const {
    if (idx != unknown()) return false;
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
    // Into the filter first: a word must never be in the history unknown to it.
    for (const std::string& word : sentence) inHistory_.insert(word);
    libime::UserLanguageModel::history().add(sentence);
    addedSinceFill_ += sentence.size();
    if (addedSinceFill_ >= kRefillAfter) refillFilter();
}

void UserModel::forget(std::string_view word) { libime::UserLanguageModel::history().forget(word); }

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

void UserModel::refillFilter() {
    inHistory_.clear();
    for (std::string_view mark : kHistoryMarks) inHistory_.insert(mark);
    DumpToFilter words(inHistory_);
    std::ostream out(&words);
    libime::UserLanguageModel::history().dump(out);
    out.flush();
    words.finish();
    addedSinceFill_ = 0;
}

}  // namespace zorath
