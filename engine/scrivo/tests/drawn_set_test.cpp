// The recogniser on characters and lines drawn as a person draws with a
// mouse (drawn/, made by drawn/draw.py): every drawing goes through the C
// interface exactly as the module passes on the pad's requests.
#include <cstdio>

#include "drawn_ink.h"
#include "inkra_fixture.h"

namespace scrivo {
namespace test {
namespace {

// The single-character page shows nine candidates.
constexpr std::size_t kShown = 9;

TEST_F(InkraTest, DrawnCharactersComeFirst) {
    const std::vector<DrawnSample> samples = readDrawnList("characters.list");
    ASSERT_GE(samples.size(), 120u);
    std::size_t first = 0, shown = 0;
    for (const DrawnSample& s : samples) {
        ASSERT_FALSE(s.strokes.empty()) << s.file;
        const std::vector<std::string> candidates = recognise(Inkra_MANNER_SINGLE_CHAR, s.strokes);
        const auto at = std::find(candidates.begin(), candidates.end(), s.expected);
        if (at == candidates.begin()) {
            ++first;
        } else {
            std::string list;
            for (const std::string& c : candidates) list += c;
            std::printf("%s %s: %s\n", s.expected.c_str(), s.file.c_str(), list.c_str());
        }
        if (at != candidates.end() && std::size_t(at - candidates.begin()) < kShown) ++shown;
    }
    const double firstRate = double(first) / samples.size();
    const double shownRate = double(shown) / samples.size();
    std::printf("drawn characters: %zu, first %zu (%.1f %%), among the nine %zu (%.1f %%)\n", samples.size(), first,
                100 * firstRate, shown, 100 * shownRate);
    EXPECT_GE(firstRate, 0.90);
    EXPECT_GE(shownRate, 0.97);
}

TEST_F(InkraTest, PlainlyDrawnCharactersOnceMissedComeFirst) {
    const std::vector<std::string> once = {"女", "好", "田", "山", "人", "大", "八"};
    std::size_t checked = 0;
    for (const DrawnSample& s : readDrawnList("characters.list")) {
        if (std::find(once.begin(), once.end(), s.expected) == once.end()) continue;
        const std::vector<std::string> candidates = recognise(Inkra_MANNER_SINGLE_CHAR, s.strokes);
        ASSERT_FALSE(candidates.empty()) << s.file;
        EXPECT_EQ(candidates.front(), s.expected) << s.file;
        ++checked;
    }
    EXPECT_EQ(checked, 2 * once.size());
}

}  // namespace
}  // namespace test
}  // namespace scrivo
