// Build-time generator of the stroke index (see stroke_table.h): reads the
// stroke table of the rime-data-stroke package (letters h s p n z), keeps BMP
// characters, writes digits 1-5 and ranks characters by the language model's
// single-word score so the most common come first.
#include <libime/core/languagemodel.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string code;
    std::string text;
    float score;
    size_t order;
};

// Takes exactly one character of two or three UTF-8 bytes. The lead byte gives the length: "中"
// starts with 0xE4, so 3 bytes are expected and a two-character text of 6 is refused. Four-byte
// characters, which lie beyond the BMP, get length 0, and ASCII fails the last test.
bool isBmpChar(const std::string& s) {
    if (s.empty()) return false;
    unsigned char c = s[0];
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
    return len != 0 && len == s.size() && c >= 0x80;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_stroke_index <stroke.dict.yaml> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    libime::LanguageModel model(
        libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN"));
    std::vector<Entry> entries;
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        // Ends the YAML header; lines before it are not entries.
        if (line == "...") {
            body = true;
            continue;
        }
        if (!body || line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string text = line.substr(0, tab);
        std::string letters = line.substr(tab + 1);
        // Columns after the strokes are cut off, otherwise their tab would count as an unknown
        // letter and drop the entry.
        auto tab2 = letters.find('\t');
        if (tab2 != std::string::npos) letters.resize(tab2);
        if (!isBmpChar(text) || letters.empty()) continue;
        std::string code;
        for (char c : letters) {
            switch (c) {
            case 'h': code += '1'; break;
            case 's': code += '2'; break;
            case 'p': code += '3'; break;
            case 'n': code += '4'; break;
            case 'z': code += '5'; break;
            // This break leaves only the switch; the empty test below ends the loop. That test is
            // reliable because each known letter has just added a digit. So "hsx" goes "1", "12",
            // "" and the entry is dropped whole instead of being kept with a shortened code.
            default: code.clear(); break;
            }
            if (code.empty()) break;
        }
        if (code.empty()) continue;
        // The score depends on the text alone, so a character listed with several stroke codes
        // keeps them all, with equal scores.
        entries.push_back({code, text, model.singleWordScore(text), entries.size()});
    }
    // Stable, so entries with equal scores keep the order of the source table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    std::ofstream out(argv[2], std::ios::trunc);
    out << "# zorath stroke index: strokes as digits 1-5, most common characters first\n";
    for (const Entry& e : entries) out << e.code << '\t' << e.text << '\n';
    if (!out.flush()) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
