// The recogniser on characters and lines drawn as a person draws with a
// mouse (drawn/, made by drawn/draw.py): every drawing goes through the C
// interface exactly as the module passes on the pad's requests.
#include <cstdio>

#include "drawn_ink.h"
#include "inkra_fixture.h"
#include "raw_zinnia.h"

namespace scrivo {
namespace test {
namespace {

// The single-character page shows nine candidates.
constexpr std::size_t kShown = 9;

struct Rates {
    double first = 0;
    double shown = 0;
};

const RawZinnia& rawZinnia() {
    static const RawZinnia raw;
    return raw;
}

// How often the character drawn comes first and among the nine, over one
// list; misses are printed. zinnia by itself is read beside: a drawing it
// puts first must be among the recogniser's ten.
Rates rateCharacters(const std::string& listName, std::size_t atLeast = 120) {
    const std::vector<DrawnSample> samples = readDrawnList(listName);
    EXPECT_GE(samples.size(), atLeast) << listName;
    if (samples.empty()) return {};
    EXPECT_TRUE(rawZinnia().isOpen());
    std::size_t first = 0, shown = 0, rawFirst = 0;
    for (const DrawnSample& s : samples) {
        EXPECT_FALSE(s.strokes.empty()) << s.file;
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
        const std::vector<std::string> raw = rawZinnia().classify(s.strokes);
        if (!raw.empty() && raw.front() == s.expected) {
            ++rawFirst;
            EXPECT_NE(at, candidates.end()) << s.file << ": zinnia by itself puts " << s.expected << " first";
        }
    }
    const Rates rates{double(first) / samples.size(), double(shown) / samples.size()};
    std::printf("%s: %zu drawings, first %zu (%.1f %%), among the nine %zu (%.1f %%); zinnia by itself first %zu "
                "(%.1f %%)\n",
                listName.c_str(), samples.size(), first, 100 * rates.first, shown, 100 * rates.shown, rawFirst,
                100.0 * rawFirst / samples.size());
    return rates;
}

TEST_F(InkraTest, DrawnCharactersComeFirst) {
    const Rates rates = rateCharacters("characters.list");
    EXPECT_GE(rates.first, 0.93);
    EXPECT_GE(rates.shown, 0.98);
}

// Drawn like the first set but with other seeds and sizes, and never looked
// at while tuning the recogniser: it shows whether a gain carries over.
TEST_F(InkraTest, HeldOutDrawnCharactersComeFirst) {
    const Rates rates = rateCharacters("held-out.list");
    EXPECT_GE(rates.first, 0.93);
    EXPECT_GE(rates.shown, 0.97);
}

// Characters with a component written first or last (辶 廴 匚 走 几, the
// closing stroke of 口 frames) and 一/丿 first (右 有 布), each drawn in the
// order taught and in the common alternative.
TEST_F(InkraTest, CharactersInEitherStrokeOrderComeFirst) {
    const Rates rates = rateCharacters("orders.list", 160);
    EXPECT_GE(rates.first, 0.90);
    EXPECT_GE(rates.shown, 0.97);
}

TEST_F(InkraTest, HeldOutCharactersInEitherStrokeOrderComeFirst) {
    const Rates rates = rateCharacters("orders-held-out.list", 160);
    EXPECT_GE(rates.first, 0.90);
    EXPECT_GE(rates.shown, 0.97);
}

// Every drawing in the list of each of the characters comes first; there are
// `drawings` of each.
void expectEveryDrawingFirst(const std::string& listName, const std::vector<std::string>& characters,
                             std::size_t drawings) {
    std::size_t checked = 0;
    for (const DrawnSample& s : readDrawnList(listName)) {
        if (std::find(characters.begin(), characters.end(), s.expected) == characters.end()) continue;
        const std::vector<std::string> candidates = recognise(Inkra_MANNER_SINGLE_CHAR, s.strokes);
        ASSERT_FALSE(candidates.empty()) << s.file;
        EXPECT_EQ(candidates.front(), s.expected) << s.file;
        ++checked;
    }
    EXPECT_EQ(checked, drawings * characters.size());
}

TEST_F(InkraTest, PlainlyDrawnCharactersOnceMissedComeFirst) {
    // 八 is told from 入 only by its strokes not meeting, which the model
    // hardly sees; the printed glyphs show it.
    expectEveryDrawingFirst("characters.list", {"女", "好", "田", "山", "人", "大", "八"}, 2);
}

// The characters once lost whatever the order (这 offered as 吝 应 疖, 右 with
// 丿 first as 占): in the order taught and in the alternative, small and
// large, each comes first.
TEST_F(InkraTest, ComponentsWrittenFirstOrLastLeaveTheCharacterFirst) {
    expectEveryDrawingFirst("orders.list", {"这", "还", "过", "进", "边", "近", "建", "区", "起", "风", "国", "右"}, 4);
}

// The line page's requests while a line is written, one after each stroke:
// the whole line while it holds up to 300 points; past that, once the whole
// line over the writing band, opening an incremental recognition, and then
// only each new stroke. The answer to the last request is what the page
// shows; of the one-shot requests only the last can matter, so only that one
// is made.
std::vector<std::string> writeLine(const std::vector<Stroke>& strokes) {
    constexpr std::size_t kOnlineThreshold = 300;
    if (padPointCount(strokes) <= kOnlineThreshold) return recognise(Inkra_MANNER_LINE, strokes);
    std::vector<Stroke> written;
    std::vector<std::string> shown;
    bool incremental = false;
    for (const Stroke& stroke : strokes) {
        written.push_back(stroke);
        if (padPointCount(written) <= kOnlineThreshold) continue;
        if (!incremental) {
            EXPECT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE), Inkra_OK);
            EXPECT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
            const Inkra_RECT ink = boxRect(written);
            const Inkra_RECT band{0, ink.top, 7000, ink.bottom};
            EXPECT_EQ(Inkra_SetWritingArea(&band), Inkra_OK);
            send(written);
            incremental = true;
        } else {
            send({stroke});
        }
        shown = currentCandidates();
    }
    if (incremental) {
        EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
    }
    return shown;
}

TEST_F(InkraTest, DrawnLinesGetEveryCharacter) {
    const std::vector<DrawnSample> samples = readDrawnList("lines.list");
    ASSERT_GE(samples.size(), 30u);
    std::size_t linesRight = 0, longLines = 0, characters = 0, charactersRight = 0;
    for (const DrawnSample& s : samples) {
        const std::vector<std::string> shown = writeLine(s.strokes);
        if (padPointCount(s.strokes) > 300) ++longLines;
        ASSERT_FALSE(shown.empty()) << s.file;
        const std::string& line = shown.front();
        // However its characters are read, none is lost and none merged
        // with a neighbour (all of them take three bytes).
        EXPECT_EQ(line.size(), s.expected.size()) << s.file << ": " << line;
        if (line == s.expected) {
            ++linesRight;
        } else {
            std::printf("%s %s: %s\n", s.expected.c_str(), s.file.c_str(), line.c_str());
        }
        for (std::size_t i = 0; i + 3 <= s.expected.size(); i += 3) {
            ++characters;
            if (line.compare(i, 3, s.expected, i, 3) == 0) ++charactersRight;
        }
    }
    std::printf("drawn lines: %zu (%zu over 300 points), read right %zu; characters %zu, read right %zu (%.1f %%)\n",
                samples.size(), longLines, linesRight, characters, charactersRight,
                100.0 * charactersRight / characters);
    EXPECT_GE(longLines, 10u);
    EXPECT_GE(double(charactersRight) / characters, 0.95);
}

}  // namespace
}  // namespace test
}  // namespace scrivo
