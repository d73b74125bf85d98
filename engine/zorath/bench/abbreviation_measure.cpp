/*
 * Reads a tab-separated table of abbreviations, runs each through an engine callback with and
 * without a word before it, and prints the tallies. The answer at the start of a text is the
 * baseline for the answers after a word, so the two figures are independent: a wrong first
 * candidate that stays the same still counts as unmoved.
 */
#include "abbreviation_measure.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zorath::bench {
namespace {

// Empty fields are dropped, so several tabs in a row act as one: "a<TAB><TAB>b" gives a and b.
// Spaces stay part of a field.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        if (!field.empty()) out.push_back(field);
    }
    return out;
}

}  // namespace

bool readAbbreviations(const std::string& path, Abbreviations& out, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    // Filled locally and moved to the caller at the end, so a failed read leaves `out` untouched.
    Abbreviations table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = fields(line);
        // Tested before the two-field case, or "after" with a single word would be taken for an
        // abbreviation. A later "after" row replaces an earlier one, and "after" alone falls
        // through to the error.
        if (f.size() >= 2 && f[0] == "after") {
            table.after.assign(f.begin() + 1, f.end());
        } else if (f.size() == 2) {
            table.rows.push_back({f[0], f[1]});
        } else {
            why = path + ": a row is keys<TAB>word: " + line;
            return false;
        }
    }
    if (table.after.empty() || table.rows.empty()) {
        why = path + ": no \"after\" row or no abbreviation";
        return false;
    }
    out = std::move(table);
    return true;
}

// The engine is called once per row with an empty context, then once per word before: 2 rows and 3
// words make 8 calls, with rows 2 and cases 6.
AbbreviationFigures measureAbbreviations(const Abbreviations& table, const FirstCandidate& engine) {
    AbbreviationFigures f;
    for (const Abbreviations::Row& row : table.rows) {
        ++f.rows;
        const std::string atStart = engine("", row.keys);
        if (atStart == row.meant) ++f.meantAtStart;
        else f.missedAtStart.push_back(row.keys + " -> " + atStart + " (meant " + row.meant + ")");
        for (const std::string& before : table.after) {
            ++f.cases;
            const std::string after = engine(before, row.keys);
            if (after == atStart) ++f.sameAsStart;
            else f.moved.push_back(before + " | " + row.keys + " -> " + atStart + " / " + after);
        }
    }
    return f;
}

void printAbbreviationFigures(const AbbreviationFigures& f) {
    // A zero total gives 0.0 instead of a division by zero; 3 of 4 gives 75.0.
    auto pct = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
    std::printf("\nabbreviations: %d typed after a committed word, first candidate as at the start of a text "
                "%d (%.1f%%); at the start, the word meant %d of %d (%.1f%%)\n",
                f.cases, f.sameAsStart, pct(f.sameAsStart, f.cases), f.meantAtStart, f.rows,
                pct(f.meantAtStart, f.rows));
    for (const auto& m : f.missedAtStart) std::printf("  at the start: %s\n", m.c_str());
    for (const auto& m : f.moved) std::printf("  moved by the word before: %s\n", m.c_str());
}

std::vector<std::string> untypedPhrases(const Abbreviations& table, const std::vector<std::string>& phrases,
                                        const std::function<std::string(const std::string&)>& initials) {
    std::vector<std::string> out;
    for (const std::string& phrase : phrases) {
        const std::string keys = initials(phrase);
        bool typed = false;
        // Only the keys are compared, so a phrase counts as typed even when the row with its
        // initials means another word.
        for (const Abbreviations::Row& row : table.rows) typed = typed || row.keys == keys;
        if (!typed) out.push_back(phrase + " (" + keys + ")");
    }
    return out;
}

}  // namespace zorath::bench
