/*
 * Cuts each usable sentence in two, has both decoders guess the second half from its keys, and
 * tallies exact matches into figures that are then printed as counts and percentages.
 */
#include "context_measure.h"

#include <cstdio>

#include "utf16_text.h"

namespace zorath::bench {

ContextFigures measureContext(const std::vector<SplitSentence>& sentences, const FirstCandidate& engine,
                              const FirstCandidate& reference) {
    ContextFigures f;
    for (const SplitSentence& s : sentences) {
        auto chars = splitUtf8Chars(s.text);
        // One syllable per character lets the same index cut both text and keys. Skipped sentences
        // stay out of the count, so they don't lower the percentages.
        if (chars.size() != s.syllables.size() || chars.size() < 4) continue;
        // Rounds down, so the second half takes the odd character: 7 split into 3 and 4.
        size_t half = chars.size() / 2;
        std::string first, second, keys;
        for (size_t i = 0; i < chars.size(); ++i) {
            (i < half ? first : second) += chars[i];
            if (i >= half) keys += s.syllables[i];
        }
        ++f.sentences;
        bool with = engine(first, keys) == second;
        bool without = engine("", keys) == second;
        f.withContext += with;
        f.withoutContext += without;
        f.reference += reference("", keys) == second;
        // The results differ here, so `with` alone tells a gain from a loss.
        if (without != with) (with ? f.gained : f.lost).push_back(first + " | " + second);
    }
    return f;
}

void printContextFigures(const ContextFigures& f) {
    // Gives 0.0 when every sentence was skipped, rather than dividing by zero.
    auto pct = [&](int n) { return f.sentences ? 100.0 * n / f.sentences : 0.0; };
    std::printf("\nsecond halves right after the first half was committed, %d sentences: with the first half as "
                "context %d (%.1f%%), without %d (%.1f%%), libime directly %d (%.1f%%)\n",
                f.sentences, f.withContext, pct(f.withContext), f.withoutContext, pct(f.withoutContext),
                f.reference, pct(f.reference));
    for (const auto& g : f.gained) std::printf("  gained with context: %s\n", g.c_str());
    for (const auto& l : f.lost) std::printf("  lost with context: %s\n", l.c_str());
}

}  // namespace zorath::bench
