// The context measure: each sentence typed as two commits, the second half
// once with the first half as the text before it and once without. Counts
// the second halves whose first candidate is right either way.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zorath::bench {

struct SplitSentence {
    std::string text;                    // UTF-8, one character per syllable
    std::vector<std::string> syllables;  // full pinyin
};

// The first candidate for `keys` typed after `context` ("" for none).
using FirstCandidate = std::function<std::string(const std::string& context, const std::string& keys)>;

struct ContextFigures {
    int sentences = 0;
    int withContext = 0;
    int withoutContext = 0;
    int reference = 0;  // the reference decoder, which takes no context
    std::vector<std::string> gained;  // wrong without the context, right with it
    std::vector<std::string> lost;    // right without the context, wrong with it
};

ContextFigures measureContext(const std::vector<SplitSentence>& sentences, const FirstCandidate& engine,
                              const FirstCandidate& reference);
void printContextFigures(const ContextFigures& figures);

}  // namespace zorath::bench
