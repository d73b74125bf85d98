// The abbreviation measure: everyday words typed as the initials of their
// syllables (bench/abbreviations.tsv), each at the start of a text and after
// each of a row of committed words. Counts how often the first candidate
// after a word is the one at the start (the text before may help, but not
// take an abbreviation somewhere else), and how often the start gives the
// word meant.
#pragma once

#include <string>
#include <vector>

#include "context_measure.h"

namespace zorath::bench {

struct Abbreviations {
    std::vector<std::string> after;  // committed words each abbreviation is typed after
    struct Row {
        std::string keys;
        std::string meant;
    };
    std::vector<Row> rows;
};

// False, with the reason in `why`, when the file cannot be read or has no
// "after" row or no abbreviation.
bool readAbbreviations(const std::string& path, Abbreviations& out, std::string& why);

struct AbbreviationFigures {
    int rows = 0;
    int meantAtStart = 0;
    int cases = 0;       // rows x words before
    int sameAsStart = 0;
    std::vector<std::string> missedAtStart;  // keys -> what the start gave instead
    std::vector<std::string> moved;          // word before | keys -> start's / after the word
};

AbbreviationFigures measureAbbreviations(const Abbreviations& table, const FirstCandidate& engine);
void printAbbreviationFigures(const AbbreviationFigures& figures);

// The phrases of `phrases` whose initials (as `initials` gives them) no row
// of the table types.
std::vector<std::string> untypedPhrases(const Abbreviations& table, const std::vector<std::string>& phrases,
                                        const std::function<std::string(const std::string&)>& initials);

}  // namespace zorath::bench
