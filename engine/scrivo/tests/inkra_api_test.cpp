// The C interface as the module drives it, against the staged model and
// dictionary blocks of the build tree's installed layout.
#include "inkra_fixture.h"

namespace scrivo {
namespace test {
namespace {

struct CharacterCase {
    const char* expected;
    const Glyph* glyph;
};

TEST_F(InkraTest, StraightLineCharactersRankFirst) {
    const CharacterCase cases[] = {{"一", &kYi}, {"二", &kEr}, {"十", &kShi}, {"王", &kWang}, {"小", &kXiao}};
    for (const auto& c : cases) {
        // Drawn where a pad would draw them: off the origin, pad-sized.
        const auto candidates = recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(*c.glyph, {37, 52, 2.5}));
        ASSERT_FALSE(candidates.empty()) << c.expected;
        EXPECT_EQ(candidates.front(), c.expected);
        EXPECT_LE(candidates.size(), 10u);
    }
}

TEST_F(InkraTest, SizeAndPlaceOfTheInkDoNotChangeTheAnswer) {
    const auto small = recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(kShi, {3, 4, 0.3}, 1));
    const auto large = recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(kShi, {900, 1200, 6}));
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(small.front(), "十");
    EXPECT_EQ(small, large);
}

TEST_F(InkraTest, RadicalOnlyFormsAreNotOffered) {
    // An unadorned box reads as the enclosure radical 囗 before 口.
    const auto candidates = recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(kKou, {0, 0, 3}));
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), "口");
    for (const char* radical : {"囗", "丨", "丿", "丶", "亻", "氵"}) {
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), radical), 0) << radical;
    }
}

TEST_F(InkraTest, LineMannerReadsCharactersSideBySide) {
    const auto line = concat(concat(strokesOf(kYi, {0, 0, 2}), strokesOf(kShi, {230, 10, 2})),
                             strokesOf(kWang, {470, 0, 2}));
    const auto candidates = recognise(Inkra_MANNER_LINE, line);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), "一十王");
    EXPECT_LE(candidates.size(), 10u);
    EXPECT_GT(candidates.size(), 1u);
    for (const auto& c : candidates) {
        EXPECT_EQ(c.size(), std::string("一十王").size()) << c;
    }
}

TEST_F(InkraTest, LineMannerChoosesTheCharactersByRecognition) {
    // 川 stands in three pieces and sits close to its neighbours; reading it
    // as three strokes, or 一 with the first stroke of 口 as 十, scores worse.
    const Glyph chuan = {{{20, 10}, {15, 90}}, {{50, 20}, {50, 80}}, {{80, 10}, {85, 90}}};
    const auto line = concat(concat(strokesOf(chuan, {0, 0, 2}), strokesOf(kYi, {210, 10, 2})),
                             strokesOf(kKou, {400, 5, 2}));
    const auto candidates = recognise(Inkra_MANNER_LINE, line);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), "川一口");
}

TEST_F(InkraTest, ALineAskedForAfterEveryStrokeReadsAsIfAskedOnce) {
    // The pad asks for a short line anew after every stroke, and the runs
    // read for one request serve the next; a stroke written again elsewhere
    // is other ink. Each answer must be what a freshly loaded recogniser gives.
    const auto line = concat(concat(strokesOf(kYi, {0, 0, 2}), strokesOf(kShi, {230, 10, 2})),
                             strokesOf(kWang, {470, 0, 2}));
    std::vector<std::vector<Stroke>> requests;
    for (std::size_t k = 1; k <= line.size(); ++k) requests.emplace_back(line.begin(), line.begin() + k);
    std::vector<Stroke> moved = line;
    for (Point& p : moved[1]) p.x += 40;  // 十's 一 written further right
    requests.push_back(moved);
    std::vector<std::vector<std::string>> answers;
    for (const auto& ink : requests) answers.push_back(recognise(Inkra_MANNER_LINE, ink));
    for (std::size_t r = 0; r < requests.size(); ++r) {
        ASSERT_EQ(Inkra_Init(model().data(), model().size()), Inkra_OK);
        ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 10), Inkra_OK);
        EXPECT_EQ(recognise(Inkra_MANNER_LINE, requests[r]), answers[r]) << "request " << r;
    }
    EXPECT_EQ(answers[line.size() - 1].front(), "一十王");
}

TEST_F(InkraTest, IncrementalRecognitionKeepsTheStrokesOfTheOpenRecognition) {
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE), Inkra_OK);
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    // The line pad's area: the whole canvas width around the writing band.
    const Inkra_RECT band{0, -30, 7000, 260};
    ASSERT_EQ(Inkra_SetWritingArea(&band), Inkra_OK);
    send(concat(strokesOf(kYi, {0, 0, 2}), strokesOf(kShi, {230, 10, 2})));
    EXPECT_EQ(currentCandidates().front(), "一十");

    // Later requests carry only the new points, without an area; the last
    // one even leaves its stroke open.
    const auto wang = strokesOf(kWang, {470, 0, 2});
    send({wang[0], wang[1]});
    auto rest = toInkra(pointStream({wang[2]}));
    const auto last = toInkra(wang[3]);
    rest.insert(rest.end(), last.begin(), last.end());
    ASSERT_EQ(Inkra_ProcessPoints(rest.data(), rest.size()), Inkra_OK);
    EXPECT_EQ(currentCandidates().front(), "一十王");

    // Nothing new: the same candidates, not reported as updated.
    uint64_t status = 0;
    ASSERT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status), Inkra_OK);
    EXPECT_EQ(status, uint64_t(Inkra_RECOGNITION_FINISHED));
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
}

TEST_F(InkraTest, PointsWithoutAnOpenRecognitionStartOne) {
    // The module continues an incremental recognition without knowing that
    // none is open; its points are read all the same, in the current manner.
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_SINGLE_CHAR), Inkra_OK);
    send(strokesOf(kWang, {0, 0, 2}));
    EXPECT_EQ(currentCandidates().front(), "王");
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
}

TEST_F(InkraTest, ResultBufferNeverTakesMoreThanItsCapacity) {
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE), Inkra_OK);
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    send(concat(strokesOf(kYi, {0, 0, 2}), strokesOf(kShi, {230, 10, 2})));
    uint64_t status = 0;
    ASSERT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status), Inkra_OK);

    // Each line is two units and its zero. Capacity cuts at whole candidates.
    struct Case {
        uint64_t capacity;
        int64_t units;
        uint64_t candidates;
    };
    for (const Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 3, 1}, Case{5, 3, 1}, Case{6, 6, 2}, Case{10, 9, 3}}) {
        std::vector<uint16_t> buffer(c.capacity + 4, 0xBEEF);
        uint64_t count = 99;
        const int64_t units = Inkra_GetRecogResult(buffer.data(), c.capacity, &count, 0);
        EXPECT_EQ(units, c.units) << "capacity " << c.capacity;
        EXPECT_EQ(count, c.candidates) << "capacity " << c.capacity;
        for (uint64_t i = units; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xBEEF) << "unit " << i;
        const auto lines = decode(buffer.data(), units);
        ASSERT_EQ(lines.size(), c.candidates);
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), "一十");
        }
    }
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
}

TEST_F(InkraTest, CandidateCountFollowsTheParameter) {
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 3), Inkra_OK);
    EXPECT_EQ(recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(kShi, {0, 0, 1})).size(), 3u);
    EXPECT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 0), Inkra_ERR_INVALID_PARAM);
    EXPECT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, Inkra_MAX_CANDNUM_LIMIT + 1), Inkra_ERR_INVALID_PARAM);
}

TEST_F(InkraTest, InkOfOnlyStrokeEndsHasNoCandidates) {
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_SINGLE_CHAR), Inkra_OK);
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    // What the module passes for such ink: an inverted area.
    const Inkra_RECT inverted{65535, 65535, 0, 0};
    EXPECT_EQ(Inkra_SetWritingArea(&inverted), Inkra_OK);
    const Inkra_POINT_T ends[] = {{-1, -1}, {-1, -1}, {-1, -1}};
    ASSERT_EQ(Inkra_ProcessPoints(ends, 3), Inkra_OK);
    EXPECT_TRUE(currentCandidates().empty());
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
}

TEST_F(InkraTest, PointCountsBeyondTheLimitsAreRefusedAndAddNothing) {
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_SINGLE_CHAR), Inkra_OK);
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    send(strokesOf(kShi, {0, 0, 2}));
    const auto before = currentCandidates();

    std::vector<Inkra_POINT_T> flood(Inkra_MAX_POINTS_PER_CALL + 1, Inkra_POINT_T{5, 5});
    EXPECT_EQ(Inkra_ProcessPoints(flood.data(), flood.size()), Inkra_ERR_TOO_MANY_POINTS);
    EXPECT_EQ(currentCandidates(), before);

    // Within the per-call limit, but past the total of one recognition.
    flood.assign(Inkra_MAX_POINTS_PER_CALL, Inkra_POINT_T{-1, -1});
    int accepted = 0;
    while (Inkra_ProcessPoints(flood.data(), flood.size()) == Inkra_OK) ++accepted;
    EXPECT_EQ(accepted, Inkra_MAX_POINTS_PER_RECOGNITION / Inkra_MAX_POINTS_PER_CALL - 1);
    EXPECT_EQ(currentCandidates(), before);
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
}

TEST_F(InkraTest, ScribblesAndScatteredDotsAreReadInBoundedWork) {
    // Unthinned, the classifier spends minutes on a zigzag of this length.
    std::vector<Inkra_POINT_T> scribble;
    for (int i = 0; i < Inkra_MAX_POINTS_PER_CALL - 1; ++i) {
        scribble.push_back(Inkra_POINT_T{static_cast<int16_t>((i * 7919) % 3000), static_cast<int16_t>((i * 104729) % 200)});
    }
    scribble.push_back(Inkra_POINT_T{-1, -1});
    // Thousands of dots side by side, each a piece of a line.
    std::vector<Inkra_POINT_T> dots;
    for (int i = 0; i < 5000; ++i) {
        dots.push_back(Inkra_POINT_T{static_cast<int16_t>(i * 6), static_cast<int16_t>(i % 2 ? 0 : 150)});
        dots.push_back(Inkra_POINT_T{-1, -1});
    }
    for (uint64_t manner : {Inkra_MANNER_SINGLE_CHAR, Inkra_MANNER_LINE}) {
        for (const auto* ink : {&scribble, &dots}) {
            ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, manner), Inkra_OK);
            ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
            ASSERT_EQ(Inkra_ProcessPoints(ink->data(), ink->size()), Inkra_OK);
            uint64_t status = 0;
            EXPECT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status), Inkra_OK);
            EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
        }
    }
}

TEST_F(InkraTest, InitAgainNeverReadsTheOldModelBlock) {
    // A load retried after a partial failure: the module re-reads the model
    // into the same buffer (freeing the old one) and calls Init again.
    auto first = std::make_unique<std::string>(model());
    ASSERT_EQ(Inkra_Init(first->data(), first->size()), Inkra_OK);
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    std::memset(&(*first)[0], 0x5A, first->size());
    first.reset();
    std::string second(model());
    ASSERT_EQ(Inkra_Init(second.data(), second.size()), Inkra_OK);
    ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 10), Inkra_OK);
    EXPECT_EQ(recognise(Inkra_MANNER_SINGLE_CHAR, strokesOf(kWang, {0, 0, 1})).front(), "王");
    ASSERT_EQ(Inkra_Exit(), Inkra_OK);
}

TEST_F(InkraTest, FailedInitLeavesNoModelBehind) {
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    const std::string garbage(4096, 'x');
    EXPECT_EQ(Inkra_Init(garbage.data(), garbage.size()), Inkra_ERR_BAD_MODEL);
    EXPECT_EQ(Inkra_Init(garbage.data(), 3), Inkra_ERR_BAD_MODEL);
    EXPECT_EQ(Inkra_Init(nullptr, 100), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 10), Inkra_ERR_NOT_INITIALISED);
    EXPECT_EQ(Inkra_InitRealTimeRecog(), Inkra_ERR_NOT_INITIALISED);
    const Inkra_POINT_T p{1, 1};
    EXPECT_EQ(Inkra_ProcessPoints(&p, 1), Inkra_ERR_NOT_INITIALISED);
    uint16_t buffer[8];
    EXPECT_EQ(Inkra_GetRecogResult(buffer, 8, nullptr, 0), Inkra_ERR_NOT_INITIALISED);
}

TEST_F(InkraTest, CallsOutOfOrderAreErrorsOrHarmless) {
    uint16_t buffer[8];
    uint64_t status = 0;
    // Nothing open.
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
    EXPECT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status), Inkra_ERR_NOT_STARTED);
    EXPECT_EQ(Inkra_GetRecogResult(buffer, 8, nullptr, 0), Inkra_ERR_NOT_STARTED);
    // Open, with bad arguments.
    ASSERT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    EXPECT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    EXPECT_EQ(Inkra_SetWritingArea(nullptr), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_ProcessPoints(nullptr, 4), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_UpdateRecogResult(0, &status), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_UPDATED, &status), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_GetRecogResult(nullptr, 8, nullptr, 0), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_GetRecogResult(buffer, 8, nullptr, 0), 0);  // no update yet: no candidates
    EXPECT_EQ(Inkra_LoadFSTMem(nullptr), Inkra_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
    // After Exit everything needs a new Init; Exit itself may repeat.
    ASSERT_EQ(Inkra_Exit(), Inkra_OK);
    EXPECT_EQ(Inkra_Exit(), Inkra_OK);
    EXPECT_EQ(Inkra_UnLoadFSTMem(), Inkra_OK);
    EXPECT_EQ(Inkra_InitRealTimeRecog(), Inkra_ERR_NOT_INITIALISED);
}

TEST_F(InkraTest, ParametersAcceptOnlyValuesTheRecogniserHonours) {
    struct Case {
        Inkra_PARAM param;
        uint64_t value;
        int expected;
    };
    const Case cases[] = {
        {Inkra_PARAM_LANGUAGE, Inkra_LANGUAGE_SIMPLIFIED_CHINESE, Inkra_OK},
        {Inkra_PARAM_LANGUAGE, 0x80000110, Inkra_ERR_INVALID_PARAM},
        {Inkra_PARAM_RECOGMODE, 2, Inkra_ERR_INVALID_PARAM},
        {Inkra_PARAM_FEATURE_TYPE, 1, Inkra_ERR_INVALID_PARAM},
        {Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE, Inkra_OK},
        {Inkra_PARAM_RECOGMANNER, Inkra_MANNER_SINGLE_CHAR, Inkra_OK},
        {Inkra_PARAM_RECOGMANNER, 0, Inkra_ERR_INVALID_PARAM},
        {Inkra_PARAM_RECOGLM, 1, Inkra_OK},
        {Inkra_PARAM_RECOGLM, 2, Inkra_ERR_INVALID_PARAM},
        {static_cast<Inkra_PARAM>(6), 0, Inkra_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inkra_SetParam(c.param, c.value), c.expected) << "param " << c.param << " value " << c.value;
    }
}

}  // namespace
}  // namespace test
}  // namespace scrivo
