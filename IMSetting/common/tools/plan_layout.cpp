/*
 * Turns a double-pinyin plan's table into key meanings and draws those as an SVG keyboard.
 * keyMeanings() splits each two-key input into the initial on its first key and the final on its
 * second. keyboardSvg() walks three fixed rows and lets drawKey() write one key at a time, with
 * finalLines() fitting the finals into the space. The two halves share only the map, in which a
 * key without a meaning is absent.
 */
#include "plan_layout.h"

#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/shuangpinprofile.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "shuangpin_plans.h"

namespace plan_pictures {

std::map<char, KeyMeaning> keyMeanings(int plan) {
    using libime::PinyinEncoder;
    using libime::PinyinFinal;
    using libime::PinyinFuzzyFlag;
    using libime::PinyinInitial;
    std::map<char, KeyMeaning> keys;
    for (const auto& entry : zorath::shuangpinProfile(plan)->table()) {
        const std::string& input = entry.first;
        // Only a full two-key input tells which key carries what: if "vs" stands for "zhong", v
        // gains "zh" and s gains "ong".
        if (input.size() != 2) continue;
        for (const auto& syllable : entry.second) {
            // Fuzzy matches would put spellings on a key that the plan itself does not assign to
            // it.
            if (syllable.second != PinyinFuzzyFlag::None) continue;
            const PinyinInitial initial = syllable.first.initial();
            const PinyinFinal final = syllable.first.final();
            // Syllables without an initial follow each plan's own spelling
            // rules; the picture shows the regular keys only.
            if (initial == PinyinInitial::Zero || initial == PinyinInitial::Invalid) continue;
            if (final == PinyinFinal::Zero || final == PinyinFinal::Invalid) continue;
            const std::string& initialText = PinyinEncoder::initialToString(initial);
            // The test guards the lookup too: operator[] would otherwise create an entry for a key
            // that has nothing to show. The final below is recorded whatever the length of the
            // initial.
            if (initialText.size() == 2) keys[input[0]].initials.insert(initialText);
            std::string finalText = PinyinEncoder::finalToString(final);
            // The encoder spells ü as "v"; the picture shows the real letter.
            if (finalText == "v") finalText = "ü";
            if (finalText == "ve") finalText = "üe";
            keys[input[1]].finals.insert(finalText);
        }
    }
    return keys;
}

namespace {

struct Colours {
    const char* key;
    const char* border;
    const char* letter;
    const char* initial;
    const char* final;
};

const Colours kLight = {"#ffffff", "#c9ced6", "#333333", "#e15500", "#1987f6"};
const Colours kDark = {"#3a3a3a", "#5a5f66", "#f0f0f0", "#ff9a5c", "#5fb0ff"};

// Finals in reading order: shorter first, then alphabetical; at most two
// lines of text fit a key.
std::vector<std::string> finalLines(const std::set<std::string>& finals) {
    // The set is already alphabetical, and the stable sort keeps that order among equal lengths.
    // Length is in bytes, so "ü", two bytes in UTF-8, sorts among the two-letter finals.
    std::vector<std::string> sorted(finals.begin(), finals.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    if (sorted.size() <= 2) return sorted;
    // At least three finals exist here. Two go on the first line and the rest on the second: e,
    // ie, uan, iang become "e ie" and "uan iang".
    std::vector<std::string> lines{sorted[0] + " " + sorted[1], sorted[2]};
    for (size_t i = 3; i < sorted.size(); ++i) lines[1] += " " + sorted[i];
    return lines;
}

void drawKey(std::ostream& svg, char key, const KeyMeaning* meaning, double x, double y,
             const Colours& c) {
    constexpr double kWidth = 40, kHeight = 39;
    svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" rx=\"4\" fill=\"" << c.key << "\" stroke=\"" << c.border << "\"/>\n";
    // The arithmetic holds for lower-case letters only, 'q' giving 'Q', so the semicolon has to be
    // passed through.
    const char upper = key == ';' ? ';' : static_cast<char>(key - 'a' + 'A');
    svg << "  <text x=\"" << x + 4 << "\" y=\"" << y + 13 << "\" font-size=\"11\" font-weight=\"bold\" fill=\""
        << c.letter << "\">" << upper << "</text>\n";
    if (!meaning) return;
    std::string initials;
    for (const std::string& i : meaning->initials) initials += (initials.empty() ? "" : " ") + i;
    if (!initials.empty())
        svg << "  <text x=\"" << x + kWidth - 3 << "\" y=\"" << y + 12
            << "\" font-size=\"9\" text-anchor=\"end\" fill=\"" << c.initial << "\">" << initials
            << "</text>\n";
    // Baselines fall at y + 25 and y + 35; a third at y + 45 would lie below the key, which is 39
    // high.
    double line = y + 25;
    for (const std::string& text : finalLines(meaning->finals)) {
        svg << "  <text x=\"" << x + kWidth / 2 << "\" y=\"" << line
            << "\" font-size=\"8.5\" text-anchor=\"middle\" fill=\"" << c.final << "\">" << text
            << "</text>\n";
        line += 10;
    }
}

}  // namespace

std::string keyboardSvg(const std::map<char, KeyMeaning>& keys, Look look) {
    const Colours& c = look == Look::Dark ? kDark : kLight;
    static const struct {
        const char* keys;
        double left;
    } rows[] = {{"qwertyuiop", 2}, {"asdfghjkl;", 8}, {"zxcvbnm", 20}};
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"430\" height=\"124\" "
           "viewBox=\"0 0 430 124\" font-family=\"Noto Sans, sans-serif\">\n";
    for (int r = 0; r < 3; ++r) {
        double x = rows[r].left;
        // The step of 42 is the key width of 40 plus a gap of 2. The widest row ends at 8 + 9 * 42
        // + 40 = 426, inside the picture's 430.
        for (const char* k = rows[r].keys; *k; ++k, x += 42) {
            const auto found = keys.find(*k);
            // The semicolon key is drawn only for plans that use it.
            if (*k == ';' && found == keys.end()) continue;
            // Rows start at y = 1, 42 and 83, so the last one ends at 122 of 124.
            drawKey(svg, *k, found == keys.end() ? nullptr : &found->second, x, 1 + r * 41, c);
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace plan_pictures
