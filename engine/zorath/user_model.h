// The language model with the user's history. It scores exactly as libime's
// UserLanguageModel does, but nearly every word the decoder scores was never
// used by this user, and then the history's part of the score is the same
// for every word before it: such a word skips the history's look-ups (a
// sixth of the engine's time per key) and takes the system model's score
// mixed with the history's unknown-word penalty.
// A filter of every word that went into the history tells those words apart;
// it is only ever wrong towards "maybe used", which takes libime's own path.
// A used word after a word it never followed in the history (a second filter
// holds the pairs) scores with the history's score of the word alone, kept
// until the history changes, instead of the history's six look-ups a score.
#pragma once

#include <libime/core/historybigram.h>
#include <libime/core/userlanguagemodel.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "word_filter.h"
#include "word_index_cache.h"

namespace zorath {

class UserModel : public libime::UserLanguageModel {
public:
    explicit UserModel(std::shared_ptr<const libime::StaticLanguageModelFile> file);

    float score(const libime::State& state, const libime::WordNode& word,
                libime::State& out) const override;
    bool isUnknown(libime::WordIndex idx, std::string_view word) const override;
    // The model's own answer walks from the model file to its vocabulary;
    // the decoder asks for every node it scores.
    libime::WordIndex unknown() const override { return unknown_; }
    // Called only under the engine's lock, like every other use of the
    // model: the look-up fills a cache.
    libime::WordIndex index(std::string_view word) const override;

    // The history is read-only here, so every change goes through the calls
    // below and the filter learns every word that enters the history.
    const libime::HistoryBigram& history() const { return libime::UserLanguageModel::history(); }
    void addToHistory(const std::vector<std::string>& sentence);
    void forget(std::string_view word);
    void clearHistory();
    // The history as save() wrote it.
    void load(std::istream& in);

    // Whether the history may hold this word; false is certain.
    bool mayBeInHistory(std::string_view word) const;
    // Whether the history may hold `second` right after `first`; false is
    // certain.
    bool mayFollowInHistory(std::string_view first, std::string_view second) const;

private:
    void refillFilter();
    void historyChanged();
    // The history's score of a word it holds after a word it never followed.
    float historyScoreAlone(std::string_view before, std::string_view word) const;

    libime::WordIndex unknown_;
    WordFilter inHistory_;
    WordFilter pairsInHistory_;
    mutable WordIndexCache indexes_;
    mutable WordCache<float, 2048> historyAlone_;
    // Words the history dropped (it keeps its latest sentences) stay in the
    // filter; after this many additions it is filled afresh from the history.
    size_t addedSinceFill_ = 0;
    // The history's weight and unknown-word penalty the fast path was
    // computed for; should either change, libime's own path is taken.
    float weight_;
    float unknownPenalty_;
    float systemShare_;         // log10(1 - weight)
    // log10(1 - weight) and log10(weight) as libime's model holds them for
    // its default weight, rounded from double (the float log10 is a unit in
    // the last place off for 0.8).
    float systemLogWeight_;
    float historyLogWeight_;
    double unknownHistoryTerm_;  // 10^(penalty + log10(weight))
    double systemAlone_;         // above this system score the mix is the system score
};

}  // namespace zorath
