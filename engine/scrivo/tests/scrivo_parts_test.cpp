// The recogniser's parts on their own: ink assembly, normalisation, line
// segmentation, line candidates, the result buffer and the parameters.
#include <gtest/gtest.h>

#include "geometry.h"
#include "glyph_shapes.h"
#include "hwr/inkra.h"
#include "ink.h"
#include "line_recogniser.h"
#include "line_segmenter.h"
#include "model_pack.h"
#include "normaliser.h"
#include "params.h"
#include "radicals.h"
#include "result_buffer.h"
#include "stroke_kinds.h"
#include "stroke_simplifier.h"
#include "stroke_table.h"
#include "synthetic_ink.h"

namespace scrivo {
namespace test {
namespace {

using Indices = std::vector<std::size_t>;

// A point of (-1, -1) ends a stroke. An end mark with no stroke open, at the very start or
// directly after another, must not leave an empty stroke behind. The first piece stops at (5, 5)
// without a mark, so that stroke stays open across calls and takes (6, 6) from the second piece. A
// stroke still open at the end, here (7, 7), is already listed.
TEST(Ink, StrokeEndsSplitStrokesAndAnOpenStrokeContinuesInTheNextPiece) {
    Ink ink;
    ink.append({{-1, -1}, {1, 1}, {1, 1}, {2, 2}, {-1, -1}, {-1, -1}, {5, 5}});
    ink.append({{6, 6}, {-1, -1}, {7, 7}});
    ASSERT_EQ(ink.strokes().size(), 3u);
    EXPECT_EQ(ink.strokes()[0], (Stroke{{1, 1}, {2, 2}}));  // the repeated point dropped
    EXPECT_EQ(ink.strokes()[1], (Stroke{{5, 5}, {6, 6}}));
    EXPECT_EQ(ink.strokes()[2], (Stroke{{7, 7}}));
    // 2 + 2 + 1: neither the end marks nor the dropped repeat count.
    EXPECT_EQ(ink.pointCount(), 5u);
    ink.clear();
    EXPECT_TRUE(ink.empty());
}

TEST(Geometry, BoxStartsFromTheFirstPoint) {
    // Ink entirely left of and above the origin, or far from it: no sentinel
    // such as 0 or 65535 may end up in the box.
    EXPECT_EQ(boxOf(Stroke{{-30, -40}, {-10, -20}}).right, -10);
    EXPECT_EQ(boxOf(Stroke{{-30, -40}, {-10, -20}}).bottom, -20);
    // The two dots are separate strokes, so the box has to grow across strokes as well as within
    // one.
    const Box far = boxOf(std::vector<Stroke>{{{30000, 30000}}, {{32000, 31000}}});
    EXPECT_EQ(far.left, 30000);
    EXPECT_EQ(far.top, 30000);
    EXPECT_EQ(far.right, 32000);
    EXPECT_EQ(far.bottom, 31000);
}

TEST(Normaliser, FillsTheCanvasLessTheMarginKeepingAspectAndCentring) {
    // A box twice as wide as high.
    const auto out = normaliseToCanvas({{{10, 10}, {210, 110}}});
    // The longer side, 200, is stretched over 100 to 900, a factor of 4. The height of 100 becomes
    // 400 by the same factor and is centred on 500, giving y from 300 to 700.
    EXPECT_EQ(out[0][0], (Point{100, 300}));
    EXPECT_EQ(out[0][1], (Point{900, 700}));
    // A flat stroke and a dot.
    EXPECT_EQ(normaliseToCanvas({{{-5, 7}, {15, 7}}})[0], (Stroke{{100, 500}, {900, 500}}));
    // A dot has neither width nor height to derive a scale from, so it must land on the centre
    // instead of dividing by zero.
    EXPECT_EQ(normaliseToCanvas({{{3, 3}}})[0], (Stroke{{500, 500}}));
}

TEST(Normaliser, SmallAndLargeInkOfOneShapeMeetOnTheCanvas) {
    // The comparison is exact, point for point, although one drawing is 40 times the other and
    // lies partly above the origin. Rounding that depended on size or place would show here.
    EXPECT_EQ(normaliseToCanvas(strokesOf(kWang, {0, 0, 1}, 100)),
              normaliseToCanvas(strokesOf(kWang, {4000, -900, 40}, 4000)));
}

// The strokes cover x 15 to 20, 50, and 80 to 85, so no two overlap sideways. That makes it the
// hard case for splitting by columns.
const Glyph kChuan = {{{20, 10}, {15, 90}}, {{50, 20}, {50, 80}}, {{80, 10}, {85, 90}}};

TEST(LineSegmenter, StartsAPieceWhereverAStrokeStepsToTheRight) {
    // The second stroke starts at x 0, left of the first one's 30, so it does not step to the
    // right although it also ends further right.
    const Glyph bigEr = {{{30, 30}, {70, 30}}, {{0, 70}, {100, 70}}};
    const Glyph zhong = {{{22, 30}, {22, 68}}, {{22, 30}, {78, 30}, {78, 68}}, {{22, 66}, {78, 66}}, {{50, 6}, {50, 96}}};
    struct Case {
        const char* name;
        std::vector<Stroke> line;
        std::vector<Indices> expected;
    };
    // The expected lists hold stroke indices, with pieces from left to right. Place decides, not
    // writing time: the late dot at x 50 is stroke 3, yet it joins stroke 0 in the first piece.
    const Case cases[] = {
        {"three characters", concat(concat(strokesOf(kYi, {0, 0}), strokesOf(kShi, {150, 0})), strokesOf(kWang, {300, 0})),
         {{0}, {1, 2}, {3, 4, 5, 6}}},
        {"川, whose strokes stand apart", strokesOf(kChuan, {0, 0}), {{0}, {1}, {2}}},
        {"口 begun a hair right of 中", concat(strokesOf(zhong, {0, 0}), strokesOf(kKou, {69, 20, 0.6})),
         {{0, 1, 2, 3}, {4, 5, 6}}},
        {"二 whose second stroke is wider than the first", strokesOf(bigEr, {0, 0}), {{0, 1}}},
        {"小, whose dots lie left and right of its hook", strokesOf(kXiao, {0, 0}), {{0, 1}, {2}}},
        {"a dot added late to the first character",
         concat(concat(strokesOf(kYi, {0, 0}), strokesOf(kShi, {150, 0})), {{{50, 20}, {52, 24}}}),
         {{0, 3}, {1, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitIntoPieces(c.line).pieces, c.expected) << c.name;
}

TEST(LineSegmenter, OnlyNarrowCloseRunsOfPiecesMayBeOneCharacter) {
    const LinePieces chuan = splitIntoPieces(concat(strokesOf(kChuan, {0, 0}), strokesOf(kYi, {130, 0})));
    ASSERT_EQ(chuan.pieces.size(), 4u);
    // Both piece numbers are inclusive: 0 to 2 are the three strokes of 川, and 3 is 一. Splitting
    // may cut a character apart, and this check says which neighbouring pieces may be joined
    // again.
    EXPECT_TRUE(mayBeOneCharacter(chuan, 0, 2));   // 川
    EXPECT_FALSE(mayBeOneCharacter(chuan, 1, 3));  // half of 川 and 一: too wide
    EXPECT_TRUE(mayBeOneCharacter(chuan, 3, 3));

    const LinePieces apart = splitIntoPieces(concat(strokesOf(kChuan, {0, 0}), strokesOf(kChuan, {400, 0})));
    // Piece 2 ends at x 85 and piece 3 begins at 415, a gap of 330 that no single character would
    // span.
    EXPECT_FALSE(mayBeOneCharacter(apart, 2, 3));  // the gap between them
}

TEST(LineSegmenter, CharacterSizeComesFromTallColumnsOrTypicalWidths) {
    EXPECT_EQ(estimateCharacterSize(strokesOf(kShi, {0, 0, 2})), 160);
    // Flat characters only: their widths.
    EXPECT_EQ(estimateCharacterSize(concat(strokesOf(kYi, {0, 0}), strokesOf(kYi, {120, 0}))), 80);
}

TEST(StrokeSimplifier, KeepsCornersAndEndsAndBoundsThePointCount) {
    // A dense L: only its corner and ends carry shape.
    Stroke l;
    // The corner (0, 100) is added by this loop alone, as the next one starts at x 1; 201 points
    // go in and three must come out.
    for (int y = 0; y <= 100; ++y) l.push_back({0, y});
    for (int x = 1; x <= 100; ++x) l.push_back({x, 100});
    EXPECT_EQ(simplifyStroke(l, 2.0, 48), (Stroke{{0, 0}, {0, 100}, {100, 100}}));

    // A zigzag scribble has a corner at every point; it is cut down evenly.
    Stroke zigzag;
    // Neighbouring points jump between y 0 and 500, far beyond the tolerance of 2, so tolerance
    // alone would not shorten the stroke. The limit of 48 has to do it, and must still keep both
    // ends.
    for (int i = 0; i < 20000; ++i) zigzag.push_back({i % 1000, (i % 2) * 500});
    const Stroke thinned = simplifyStroke(zigzag, 2.0, 48);
    EXPECT_EQ(thinned.size(), 48u);
    EXPECT_EQ(thinned.front(), zigzag.front());
    EXPECT_EQ(thinned.back(), zigzag.back());
    EXPECT_EQ(simplifyStroke(Stroke{{1, 1}}, 2.0, 48), (Stroke{{1, 1}}));
}

Candidate c(const char* text, float score) { return Candidate{text, score}; }

TEST(LineCandidates, BestLineFirstThenSingleSwapsByScoreLoss) {
    const std::vector<std::vector<Candidate>> characters = {
        {c("一", 1.0f), c("七", -0.3f), c("二", -0.9f)},
        {},  // nothing left after radicals: left out, not a failure
        {c("十", 1.0f), c("士", 0.9f)},
    };
    // The best line takes the top candidate at both places. The others change one place and rank
    // by the score given up: 士 loses 0.1, 七 1.3, 二 1.9. 七士 would lose 1.4 and so come before 二十,
    // but it changes two places and is not offered.
    EXPECT_EQ(combineLines(characters, 10),
              (std::vector<std::string>{"一十", "一士", "七十", "二十"}));
    // The limit counts the best line too, leaving room for one swap.
    EXPECT_EQ(combineLines(characters, 2), (std::vector<std::string>{"一十", "一士"}));
    // With no candidate at any place the result is no line at all, not one empty line.
    EXPECT_TRUE(combineLines({{}, {}}, 10).empty());
    // Equal texts from different swaps appear once.
    EXPECT_EQ(combineLines({{c("口", 1), c("口", 0.5f), c("日", 0)}}, 10),
              (std::vector<std::string>{"口", "日"}));
}

TEST(ResultBuffer, ConvertsToUcs2AndRefusesWhatItCannotCarry) {
    std::u16string units;
    EXPECT_TRUE(utf8ToUcs2("a王\u00e9", units));
    EXPECT_EQ(units, u"a王\u00e9");
    // In turn: a character beyond 16 bits, which would need a surrogate pair; a sequence cut
    // short; an overlong form of "/"; an encoded surrogate; and a continuation byte with no lead.
    for (const char* bad : {"\xF0\x9F\x98\x80", "\xE7\x8E", "\xC0\xAF", "\xED\xA0\x80", "\x80"}) {
        EXPECT_FALSE(utf8ToUcs2(bad, units)) << bad;
    }
    // Zero ends a candidate in the buffer, so one inside the text would split it in two. The
    // length is given because a view made from the bare literal would stop at the zero.
    EXPECT_FALSE(utf8ToUcs2(std::string_view("a\0b", 3), units));
}

TEST(ResultBuffer, WritesWholeTerminatedCandidatesWithinCapacity) {
    const std::vector<std::string> candidates = {"王", "", "\xF0\x9F\x98\x80", "三王", "十"};
    struct Case {
        std::uint64_t capacity;
        std::vector<std::uint16_t> expected;
    };
    // The empty text and the one outside UCS-2 are passed over, but a candidate that does not fit
    // ends the writing. With capacity 4, 王 and its zero leave two units; 十 would fit there, yet it
    // must not appear after 三王 was left out.
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {u'王', 0}},
        {4, {u'王', 0}},  // "三王" needs three units
        {5, {u'王', 0, u'三', u'王', 0}},
        {64, {u'王', 0, u'三', u'王', 0, u'十', 0}},
    };
    for (const Case& k : cases) {
        // The two spare units keep the check after the written part inside the vector even when
        // the capacity is used up, and the filler reveals a write past the end.
        std::vector<std::uint16_t> buffer(k.capacity + 2, 0xBEEF);
        const WrittenResult written = writeCandidates(candidates, buffer.data(), k.capacity);
        ASSERT_EQ(written.units, k.expected.size()) << "capacity " << k.capacity;
        EXPECT_EQ(std::vector<std::uint16_t>(buffer.begin(), buffer.begin() + written.units), k.expected);
        // Zeros can stand for candidates because empty ones are never written.
        EXPECT_EQ(written.candidates, std::count(k.expected.begin(), k.expected.end(), 0));
        EXPECT_EQ(buffer[written.units], 0xBEEF);
    }
}

TEST(StrokeTable, ReadsOrdersPerCharacterRankedByFirstAppearance) {
    StrokeTable table;
    // The last three lines are skipped: a letter among the kinds, no kinds, and no tab. The second
    // line for 水 adds an order to its entry without taking a new rank, so the table holds three
    // characters.
    table.parse("# comment\n251\t口\n34\t人\n2534\t水\n5534\t水\n12x\t坏\n\t空\n15\n");
    ASSERT_EQ(table.size(), 3u);
    ASSERT_NE(table.find("水"), nullptr);
    EXPECT_EQ(table.find("水")->orders, (std::vector<std::string>{"2534", "5534"}));
    EXPECT_EQ(table.find("口")->rank, 0u);
    EXPECT_EQ(table.find("水")->rank, 2u);
    EXPECT_EQ(table.find("坏"), nullptr);  // not stroke kinds
    // Parsing replaces the earlier content, hence a size of 1 and not 4.
    table.parse("1\t一");  // no final line feed
    EXPECT_EQ(table.size(), 1u);
}

TEST(StrokeKinds, DirectionAndTurnsGiveTheKind) {
    // On the classifier's canvas, screen directions (y grows downwards).
    struct Case {
        const char* name;
        Stroke stroke;
        int kind;
    };
    // Kinds run from 1 to 5, and the matching one must cost exactly nothing. A rising stroke
    // counts as horizontal, and a short dot shares kind 4 with the long stroke falling to the
    // right.
    const Case cases[] = {
        {"horizontal", {{100, 500}, {900, 510}}, 1},
        {"rising", {{100, 700}, {600, 450}}, 1},
        {"vertical", {{500, 100}, {510, 900}}, 2},
        {"falling left", {{600, 100}, {200, 800}}, 3},
        {"dot", {{400, 400}, {480, 500}}, 4},
        {"falling right", {{300, 300}, {900, 800}}, 4},
        {"turn", {{200, 200}, {800, 200}, {800, 800}}, 5},
        {"hook", {{500, 100}, {500, 850}, {400, 750}}, 5},
    };
    for (const Case& c : cases) {
        const KindCosts costs = kindCostsOf(c.stroke);
        EXPECT_EQ(costs[c.kind], 0.0) << c.name;
        for (int k = 1; k <= 5; ++k) {
            if (k != c.kind) {
                EXPECT_GT(costs[k], 0.5) << c.name << " as " << k;
            }
        }
    }
    // A wobble or the bend of a falling stroke is no turn; a vertical stroke
    // falling away to the left at its end (月's first) falls left.
    EXPECT_EQ(kindCostsOf({{500, 100}, {490, 500}, {200, 900}})[3], 0.0);
    EXPECT_EQ(kindCostsOf({{300, 100}, {300, 600}, {150, 850}})[3], 0.0);
    // The counterpart without the drift to the left: a straight vertical must not pass as falling
    // left.
    EXPECT_GT(kindCostsOf({{300, 100}, {300, 900}})[3], 0.5);
}

TEST(StrokeKinds, OrderCostAddsAWholeStrokePerStrokeTooManyOrTooFew) {
    const std::vector<KindCosts> ink = {kindCostsOf({{100, 500}, {900, 500}}), kindCostsOf({{500, 100}, {500, 900}})};
    EXPECT_EQ(orderCost(ink, "12"), 0.0);
    // The ink is kinds 1 and 2, so "21" is wrong at both strokes and costs 1 for each. "1" leaves
    // one stroke over, and "1212" lacks two.
    EXPECT_EQ(orderCost(ink, "21"), 2.0);
    EXPECT_EQ(orderCost(ink, "1"), 1.0);
    EXPECT_EQ(orderCost(ink, "1212"), 2.0);
}

TEST(ModelPack, PackedBlocksSplitBareModelsPassAndShortBlocksFail) {
    const std::string packed = packModel("SHAPES", "12\t二\n");
    ModelParts parts;
    ASSERT_TRUE(splitModel(packed, parts));
    EXPECT_EQ(parts.shapes, "SHAPES");
    EXPECT_EQ(parts.strokes, "12\t二\n");

    // The same parts are used again, so the stroke text of the previous split must be cleared.
    ASSERT_TRUE(splitModel("a bare zinnia model", parts));
    EXPECT_EQ(parts.shapes, "a bare zinnia model");
    EXPECT_TRUE(parts.strokes.empty());

    // A header promising more shape bytes than there are, or cut short.
    EXPECT_FALSE(splitModel(packed.substr(0, packed.size() - 8), parts));
    EXPECT_FALSE(splitModel(packed.substr(0, 12), parts));
}

TEST(GlyphShapes, StrokesThatMeetOrStayApartTellLookAlikes) {
    // Two falling strokes apart at the top, and the same two meeting there.
    const std::vector<Stroke> apart{{{40, 20}, {34, 58}, {10, 86}}, {{58, 18}, {70, 58}, {92, 86}}};
    const std::vector<Stroke> meeting{{{50, 10}, {44, 50}, {10, 86}}, {{46, 30}, {70, 60}, {92, 86}}};
    const InkShape apartShape(apart), meetingShape(meeting);
    // A negative distance means no judgement. Without this check a machine lacking the font could
    // satisfy the comparison below with a meaningless value.
    ASSERT_GE(apartShape.distanceTo("八"), 0) << "no CJK font with 八";
    EXPECT_LT(apartShape.distanceTo("八"), apartShape.distanceTo("入"));
    EXPECT_LT(meetingShape.distanceTo("入"), meetingShape.distanceTo("八"));
    // Characters no font draws, and no ink, are not judged.
    EXPECT_LT(apartShape.distanceTo("\xf3\xb0\x80\x80"), 0);
    EXPECT_LT(InkShape({}).distanceTo("八"), 0);
}

TEST(Radicals, SideFormsAreDroppedCharactersKept) {
    // 囗, the enclosing frame, is a different code point from the character 口 kept below, though
    // they look nearly the same.
    for (const char* r : {"亻", "氵", "囗", "丶", "讠"}) EXPECT_TRUE(isRadicalOnly(r)) << r;
    for (const char* k : {"口", "人", "水", "一", "十"}) EXPECT_FALSE(isRadicalOnly(k)) << k;
}

TEST(Params, RefusedValuesLeaveTheParametersUnchanged) {
    Params p;
    // Accepted values are stored first, so that the refused calls have something known to leave
    // alone.
    ASSERT_EQ(p.set(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE), Inkra_OK);
    ASSERT_EQ(p.set(Inkra_PARAM_MAXCANDNUM, 4), Inkra_OK);
    EXPECT_EQ(p.set(Inkra_PARAM_RECOGMANNER, 4097), Inkra_ERR_INVALID_PARAM);
    EXPECT_EQ(p.set(Inkra_PARAM_MAXCANDNUM, 1000), Inkra_ERR_INVALID_PARAM);
    EXPECT_EQ(p.manner, Manner::Line);
    EXPECT_EQ(p.maxCandidates, 4u);
}

}  // namespace
}  // namespace test
}  // namespace scrivo
