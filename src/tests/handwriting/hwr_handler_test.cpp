// The handwriting pad's requests against a scripted recogniser (fake_scrivo):
// what the module hands the library, and what it answers.
#include <unistd.h>

#include <sstream>

#include "Eventually.h"
#include "X11Fakeinput.h"
#include "fake_scrivo.h"
#include "fake_zorath.h"
#include "handler_fixture.h"
#include "norvishCfg.h"
#include "pad_points.h"
#include "temp_home.h"
#include "zor_engine.h"
#include "zor_session.h"

namespace {

using namespace std::string_literals;
using wenlora::testing::makeDirs;
using wenlora::testing::writeFile;

// Sends pad requests through the command handler and checks two things: the answers it gives and
// the exact library calls it makes, read from the fake's journal. The fixture lays out an
// installation in a temporary home, so the handler finds the fake library, a model and dictionary
// files where it expects them. Most checks take the journal's length first and compare only what
// was added after it. A second fixture adds a fake phonetic engine, which supplies pinyin and
// following words.
const char kClient[] = "wenloraSpecificHwr";
// What one successful load writes. 100 is the size of the model file and 11 to 15 are the sizes of
// the dictionary files that SetUp creates, so changing a size there means changing it here.
const std::string kLoadJournal =
    "Init 100\n"
    "LoadFSTMem 11 12 13 14 15\n"
    "SetParam 0 2147483919\n"
    "SetParam 5 10\n"
    "SetParam 1 1\n"
    "SetParam 4 2\n";

// The count is the whole string's size, including embedded and trailing zero units, since those
// separate the candidates.
void SetResult(const std::u16string& units) {
    FakeInkra_SetResult(reinterpret_cast<const uint16_t*>(units.data()), static_cast<int64_t>(units.size()));
}

// An installation holding the fake as libscrivo.so, a model and the five
// dictionary blocks.
class FakeRecogniserTest : public HandlerTest {
protected:
    void SetUp() override {
        // The handler is built before the installation exists. That works because it opens the
        // library and files only when a request or a pad's login needs them.
        HandlerTest::SetUp();
        FakeInkra_Reset();
        const std::string bin = home.prefix() + "/files/bin";
        ime = home.prefix() + "/files/res/ime/";
        ASSERT_TRUE(makeDirs(bin));
        ASSERT_TRUE(makeDirs(ime));
        // A link and not a copy: the loader knows a library by its file, so the module gets the
        // same instance, with the same journal, that the test's own FakeInkra_ calls reach. A copy
        // would be loaded with globals of its own.
        ASSERT_EQ(::symlink(FAKE_SCRIVO_PATH, (bin + "/libscrivo.so").c_str()), 0);
        ASSERT_TRUE(writeFile(ime + "wrelk.dat", std::string(100, 'm')));
        const char* blocks[] = {"pinyin.map", "pinyin.sym", "ime.lit", "ime.non-common.lit", "simple_trad.lit"};
        // Each block gets its own size, 11 for the first up to 15 for the last, so the journal's
        // LoadFSTMem line shows whether a file ended up in the wrong field.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(writeFile(ime + blocks[i], std::string(11 + i, 'b')));
    }

    std::vector<ImeParamsBody> Hwr(const std::string& command, const ImeGrpcParam& params, const std::string& data) {
        return Send(Request(kClient, command, params, data));
    }
    // The default is a one-shot request: it opens a recognition and closes it again before
    // answering, so it leaves nothing open for the next request.
    std::vector<ImeParamsBody> Process(const std::string& data, const ImeGrpcParam& params = {{"recogManner", "4096"}}) {
        return Hwr("process", params, data);
    }
    // Journal lines written since `mark` (a length of the journal).
    static std::string JournalSince(size_t mark) { return std::string(FakeInkra_Journal()).substr(mark); }
    // A mark is only good until the next FakeInkra_Reset. After that the journal may be shorter
    // than the mark, and substr in JournalSince throws.
    static size_t Mark() { return std::string(FakeInkra_Journal()).size(); }
    // Loads the recogniser through a first request.
    void Load() {
        // This request also runs a full recognition after the load, so only the start of the
        // journal is compared below. Its points and journal lines remain, which is why tests take
        // a mark or reset the fake afterwards.
        Process(PadPoints({Line(0, 0, 10, 0)}));
        ASSERT_EQ(std::string(FakeInkra_Journal()).compare(0, kLoadJournal.size(), kLoadJournal), 0);
    }

    wenlora::testing::TempHome home;
    std::string ime;
};

// A success has the response flag false, error code 0 and the request's params sent back. The
// command is compared with itself and so is not checked here; a test that cares compares it
// separately.
void ExpectSuccess(const std::vector<ImeParamsBody>& answers, const ImeGrpcParam& params, const std::string& data) {
    ASSERT_EQ(answers.size(), 1u);
    ExpectOneAnswer(answers, kClient, answers[0].command, false, 0, "", data);
    EXPECT_EQ(answers[0].params, params);
}

// A failure has the response flag true and no data. The params are not compared here.
void ExpectFailure(const std::vector<ImeParamsBody>& answers, const std::string& command, int code,
                   const std::string& text) {
    ExpectOneAnswer(answers, kClient, command, true, code, text, "");
}

TEST_F(FakeRecogniserTest, ProcessLoadsTheRecogniserAndAnswersItsCandidates) {
    // The s suffix keeps the zero units: built from a plain pointer, the string would end after
    // the first candidate.
    SetResult(u"十\0千\0干\0"s);
    const ImeGrpcParam params{{"recogManner", "4096"}};
    // Two crossing strokes. The journal below shows 8 points, 4 for each stroke, and a writing
    // area of 10 10 90 90: the smallest x and y and the largest x and y over both strokes.
    const auto answers = Process(PadPoints({Line(10, 50, 90, 50, 2), Line(50, 10, 50, 90, 2)}), params);
    ExpectSuccess(answers, params,
                  "{\"results\":[{\"pinyin\":\"\",\"word\":\"十\"},{\"pinyin\":\"\",\"word\":\"千\"},"
                  "{\"pinyin\":\"\",\"word\":\"干\"}]}\n");
    EXPECT_EQ(answers[0].command, "process");
    EXPECT_EQ(FakeInkra_Journal(), kLoadJournal +
                                       "SetParam 2 4096\n"
                                       "InitRealTimeRecog\n"
                                       "SetWritingArea 10 10 90 90\n"
                                       "ProcessPoints 8\n"
                                       "UpdateRecogResult 4\n"
                                       "GetRecogResult 1024 0\n"
                                       "ExitRealTimeRecog 0\n");

    // Taken before the handler is destroyed, so that only the release shows: the dictionaries are
    // unloaded first, then the library is exited.
    const size_t mark = Mark();
    wapper.reset();  // the module unloads at exit
    EXPECT_EQ(JournalSince(mark), "UnLoadFSTMem\nExit\n");
}

TEST_F(FakeRecogniserTest, MalformedPointsDocumentsAreAnsweredWithTheFault) {
    // Loading beforehand keeps the load's own lines out of the journal part checked at the end,
    // which must be empty.
    Load();
    std::string tooMany = "{\"points\":[";
    // The loop includes its upper bound, so the document holds 20001 points.
    for (int i = 0; i <= 20000; ++i) tooMany += (i ? ",{\"x\":1,\"y\":2}" : "{\"x\":1,\"y\":2}");
    tooMany += "]}";
    // Point numbers in the faults count from 0, so a bad second element is "point 1". 2147483648
    // is one more than the largest 32-bit signed value. A missing, null or empty "points" gives
    // the same fault, while one of another type gets its own.
    const struct {
        std::string data;
        std::string fault;
    } cases[] = {
        {"not json", "Failed to parse json string"},
        {"", "Failed to parse json string"},
        {"{\"points\": []}", "Empty points"},
        {"{\"points\": null}", "Empty points"},
        {"{}", "Empty points"},
        {"[1, 2]", "the points document is not an object"},
        {"{\"points\": 5}", "\"points\" is not an array"},
        {"{\"points\": [{\"x\":1,\"y\":1}, 3]}", "point 1 is not an object"},
        {"{\"points\": [{\"x\":\"1\",\"y\":1}]}", "point 0 has a coordinate that is not a 32-bit number"},
        {"{\"points\": [{\"x\":1,\"y\":2147483648}]}", "point 0 has a coordinate that is not a 32-bit number"},
        {"{\"points\": [{\"x\":[1],\"y\":1}]}", "point 0 has a coordinate that is not a 32-bit number"},
        {tooMany, "Too many points"},
    };
    const size_t mark = Mark();
    const ImeGrpcParam params{{"recogManner", "4096"}};
    for (const auto& c : cases) {
        // Cut to 60 characters because the document with too many points is hundreds of kilobytes
        // long.
        SCOPED_TRACE(c.data.substr(0, 60));
        const auto answers = Process(c.data, params);
        ExpectFailure(answers, "process", -1, c.fault);
        // The ASSERT inside ExpectFailure leaves only that helper, so without this check an
        // unanswered request would go on to read answers[0] of an empty vector.
        if (!answers.empty()) {
            EXPECT_EQ(answers[0].params, params);
        }
    }
    EXPECT_EQ(JournalSince(mark), "") << "nothing reaches the recogniser";
}

TEST_F(FakeRecogniserTest, CoordinatesAreReadAsTheirNearest16BitValues) {
    Load();
    // Drops the points collected during Load(), so that index 0 below is the first point of this
    // request. The module keeps its loaded recogniser; only the fake's records are cleared.
    FakeInkra_Reset();
    Process("{\"points\":[{\"x\":70000,\"y\":-70000},{\"x\":1.9,\"y\":-1.9},{\"x\":true,\"y\":false},"
            "{\"y\":null},null,{\"x\":-2147483648,\"y\":2147483647},{\"x\":-1,\"y\":-1}]}");
    // Out-of-range values stop at the 16-bit limits: 70000 becomes 32767 and -70000 becomes
    // -32768. Fractions are cut towards zero, so 1.9 gives 1 and -1.9 gives -1. Booleans count as
    // 1 and 0, and a missing or null coordinate, or a null point, as 0.
    const std::vector<std::pair<int, int>> expected = {{32767, -32768}, {1, -1},           {1, 0}, {0, 0},
                                                       {0, 0},          {-32768, 32767}, {-1, -1}};
    ASSERT_EQ(FakeInkra_PointCount(), static_cast<int64_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        int16_t x, y;
        FakeInkra_Point(static_cast<int64_t>(i), &x, &y);
        EXPECT_EQ(std::make_pair(static_cast<int>(x), static_cast<int>(y)), expected[i]) << "point " << i;
    }
}

TEST_F(FakeRecogniserTest, TheWritingAreaIsTheGivenRectOrTheInksOwnBox) {
    Load();
    // Without a rect the area is the box around the ink: points (300, 7) and (20, 9) give 20 7 300
    // 9. A point (-1, -1) does not count towards the box, so a request with nothing else gives
    // 65535 65535 0 0. A rect in the params replaces the box and is passed on unchanged, even with
    // a bottom of -60 below a top of 10.
    const struct {
        std::string data;
        ImeGrpcParam params;
        std::string area;
    } cases[] = {
        {PadPoints({{{-50, -40}, {-10, -20}}}), {{"recogManner", "4096"}}, "SetWritingArea -50 -40 -10 -20\n"},
        {PadPoints({{{300, 7}}, {{20, 9}}}), {{"recogManner", "4096"}}, "SetWritingArea 20 7 300 9\n"},
        {"{\"points\":[{\"x\":-1,\"y\":-1},{\"x\":-1,\"y\":-1}]}", {{"recogManner", "4096"}},
         "SetWritingArea 65535 65535 0 0\n"},
        {PadPoints({Line(1, 1, 5, 5)}),
         {{"recogManner", "8193"}, {"left", "0"}, {"top", "10"}, {"right", "300"}, {"bottom", "-60"}},
         "SetWritingArea 0 10 300 -60\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        const size_t mark = Mark();
        // No candidates are scripted here, and an empty result is answered as a success whose data
        // is "null" and a newline.
        ExpectSuccess(Process(c.data, c.params), c.params, "null\n");
        // Searched for and not compared whole, because the lines before and after the area differ
        // between the cases.
        EXPECT_NE(JournalSince(mark).find(c.area), std::string::npos) << JournalSince(mark);
    }
}

TEST_F(FakeRecogniserTest, MissingOrMalformedParamsAreFaults) {
    Load();
    const std::string points = PadPoints({Line(0, 0, 9, 9)});
    // A rect given only in part is a fault and does not fall back to the ink's box: with left, top
    // and bottom present, the missing right is reported. A number must fill the whole value, so
    // "12abc" is refused, and so is 99999999999, which does not fit in 32 bits.
    const struct {
        ImeGrpcParam params;
        std::string fault;
    } cases[] = {
        {{}, "missing or non-numeric param \"recogManner\""},
        {{{"recogManner", "12abc"}}, "missing or non-numeric param \"recogManner\""},
        {{{"recogManner", ""}}, "missing or non-numeric param \"recogManner\""},
        {{{"online", "1"}, {"left", "0"}, {"top", "0"}, {"right", "9"}, {"bottom", "9"}},
         "missing or non-numeric param \"recogManner\""},
        {{{"recogManner", "4096"}, {"left", "0"}, {"top", "0"}, {"bottom", "9"}},
         "missing or non-numeric param \"right\""},
        {{{"recogManner", "4096"}, {"left", "x"}, {"top", "0"}, {"right", "9"}, {"bottom", "9"}},
         "missing or non-numeric param \"left\""},
        {{{"recogManner", "4096"}, {"left", "0"}, {"top", "99999999999"}, {"right", "9"}, {"bottom", "9"}},
         "missing or non-numeric param \"top\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const size_t mark = Mark();
        ExpectFailure(Process(points, c.params), "process", -1, c.fault);
        // The params are checked before any library call, so a refused request cannot leave a
        // recognition half opened.
        EXPECT_EQ(JournalSince(mark), "");
    }
}

TEST_F(FakeRecogniserTest, IncrementalRecognitionStaysOpenUntilAFullOrOneShotRequest) {
    Load();
    const std::string points = PadPoints({Line(0, 0, 9, 0, 1)});
    // The presence of the rect is what sets this request apart from the next one: with it a new
    // recognition starts, without it the points go to the one already open.
    const ImeGrpcParam full{{"recogManner", "8193"}, {"online", "1"}, {"left", "0"},
                            {"top", "0"},            {"right", "100"}, {"bottom", "50"}};
    const ImeGrpcParam more{{"recogManner", "8193"}, {"online", "1"}};
    const ImeGrpcParam oneShot{{"recogManner", "4096"}};
    // The part common to every request in this test. The one stroke is handed over as 3 points.
    const std::string recognise = "ProcessPoints 3\nUpdateRecogResult 4\nGetRecogResult 1024 0\n";

    size_t mark = Mark();
    ExpectSuccess(Process(points, full), full, "null\n");
    // No ExitRealTimeRecog comes first, since the one-shot request in Load() closed its own
    // recognition, and none comes last, since this one stays open.
    EXPECT_EQ(JournalSince(mark), "SetParam 2 8193\nInitRealTimeRecog\nSetWritingArea 0 0 100 50\n" + recognise);

    mark = Mark();
    ExpectSuccess(Process(points, more), more, "null\n");
    // Only the area is set again, now from the stroke itself: it runs from (0, 0) to (9, 0), which
    // gives 0 0 9 0.
    EXPECT_EQ(JournalSince(mark), "SetWritingArea 0 0 9 0\n" + recognise);

    mark = Mark();
    Process(points, full);
    // A second full request closes the open recognition before it sets the mode and starts anew.
    EXPECT_EQ(JournalSince(mark),
              "ExitRealTimeRecog 0\nSetParam 2 8193\nInitRealTimeRecog\nSetWritingArea 0 0 100 50\n" + recognise);

    mark = Mark();
    Process(points, oneShot);
    // The first exit closes what the full request left open, the second closes the one-shot
    // recognition itself.
    EXPECT_EQ(JournalSince(mark), "ExitRealTimeRecog 0\nSetParam 2 4096\nInitRealTimeRecog\nSetWritingArea 0 0 9 0\n" +
                                      recognise + "ExitRealTimeRecog 0\n");

    // Nothing open: the points are recognised as they come, without a restart.
    mark = Mark();
    // The one-shot request closed everything, yet this one is still answered. The journal shows
    // neither SetParam nor InitRealTimeRecog for it.
    ExpectSuccess(Process(points, more), more, "null\n");
    EXPECT_EQ(JournalSince(mark), "SetWritingArea 0 0 9 0\n" + recognise);
}

TEST_F(FakeRecogniserTest, TheResultBufferIsReadWithinItsLimits) {
    Load();
    const std::string points = PadPoints({Line(0, 0, 9, 9)});
    // 500 units more than the result buffer is meant to hold, without a zero unit anywhere, so
    // only the buffer's limit can end the word.
    const std::u16string full(HwrEngine::HWR_RECOG_RESULT_NUM + 500, u'A');
    // The units and the count are separate so that they can disagree. In "units beyond the count"
    // the fake copies all four units but returns 2, so the second candidate must be ignored
    // although it is in the buffer. In "an empty one ends the list" two zero units in a row hide
    // the candidate behind them.
    const struct {
        const char* name;
        std::u16string units;
        int64_t count;
        std::string words;  // the results' words, joined by "|"
    } cases[] = {
        {"terminated", u"十\0千\0"s, 4, "十|千"},
        {"last one unterminated", u"十\0千"s, 3, "十|千"},
        {"an empty one ends the list", u"十\0\0千\0"s, 5, "十"},
        {"units beyond the count", u"十\0千\0"s, 2, "十"},
        {"a count beyond the buffer", full, static_cast<int64_t>(full.size()),
         std::string(HwrEngine::HWR_RECOG_RESULT_NUM, 'A')},
        {"none", u""s, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly and not through SetResult(), which would always pass the string's own
        // size as the count.
        FakeInkra_SetResult(reinterpret_cast<const uint16_t*>(c.units.data()), c.count);
        const auto answers = Process(points);
        ASSERT_EQ(answers.size(), 1u);
        std::string expected = "{\"results\":[";
        std::istringstream words(c.words);
        std::string word;
        for (bool first = true; std::getline(words, word, '|'); first = false) {
            expected += std::string(first ? "" : ",") + "{\"pinyin\":\"\",\"word\":\"" + word + "\"}";
        }
        // An empty list of words stands for no result at all, which is answered as "null" and not
        // as an empty array.
        EXPECT_EQ(answers[0].data, c.words.empty() ? std::string("null\n") : expected + "]}\n");
    }
}

TEST_F(FakeRecogniserTest, LibraryFailuresAreAnsweredAndTheRecognitionClosed) {
    Load();
    const std::string points = PadPoints({Line(0, 0, 9, 9)});
    // The library's code is passed on, except for Inkra_GetRecogResult: its return value is a
    // count, so -3 is answered as -1. The last call shows the clean-up: a recognition that was
    // opened is closed, while a failing SetParam or InitRealTimeRecog has opened nothing and is
    // followed by no exit. A failing exit turns the whole request into a failure.
    const struct {
        const char* entryPoint;
        int code;
        int answered;
        const char* lastCall;
    } cases[] = {
        {"Inkra_ProcessPoints", -106, -106, "ExitRealTimeRecog 0\n"},
        {"Inkra_UpdateRecogResult", -107, -107, "ExitRealTimeRecog 0\n"},
        {"Inkra_GetRecogResult", -3, -1, "ExitRealTimeRecog 0\n"},
        {"Inkra_InitRealTimeRecog", -108, -108, "InitRealTimeRecog\n"},
        {"Inkra_SetParam", -104, -104, "SetParam 2 4096\n"},
        {"Inkra_ExitRealTimeRecog", -109, -109, "ExitRealTimeRecog 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        FakeInkra_Fail(c.entryPoint, c.code);
        ExpectFailure(Process(points), "process", c.answered, "Failed to process");
        const std::string journal = FakeInkra_Journal();
        // Compares the journal's end only, as the lines of the load and of earlier cases stand
        // before it.
        EXPECT_EQ(journal.substr(journal.size() - std::string(c.lastCall).size()), c.lastCall);
        // A failure lasts until it is set back to 0; left in place, it would also break the cases
        // that follow.
        FakeInkra_Fail(c.entryPoint, 0);
    }
}

TEST_F(FakeRecogniserTest, AFailedLoadLeavesTheLibraryHoldingNothingAndIsRetried) {
    // Set before any request, so the very first load fails, after Inkra_Init has already
    // succeeded.
    FakeInkra_Fail("Inkra_LoadFSTMem", -103);
    const std::string points = PadPoints({Line(0, 0, 9, 9)});
    // A recogniser that cannot be loaded means no answer at all, unlike a failure during
    // recognition, which is answered with a code.
    EXPECT_TRUE(Process(points).empty());
    EXPECT_TRUE(Hwr("commit", {{"str", "字"}}, "").empty());
    EXPECT_TRUE(Hwr("wordAssociation", {}, "").empty());
    GrpcWapper::_GrpcCommitContext context;
    EXPECT_FALSE(wapper->getCommit(context)) << "no commit without the recogniser";
    // The clean-up runs in full after the failed block load, UnLoadFSTMem included, so that the
    // next attempt starts again from Init.
    const std::string attempt = "Init 100\nLoadFSTMem 11 12 13 14 15\nUnLoadFSTMem\nExit\n";
    // Three attempts for the three requests above; asking getCommit adds none.
    EXPECT_EQ(FakeInkra_Journal(), attempt + attempt + attempt) << "one attempt per request";

    FakeInkra_Fail("Inkra_LoadFSTMem", 0);
    const size_t mark = Mark();
    ExpectSuccess(Process(points), {{"recogManner", "4096"}}, "null\n");
    // Only the beginning is compared, because the recognition's own lines follow the load.
    EXPECT_EQ(JournalSince(mark).compare(0, kLoadJournal.size(), kLoadJournal), 0);
}

TEST_F(FakeRecogniserTest, TheRecogniserIsInMemoryOnlyWhileAPadIsLoggedIn) {
    // A server started and stopped with other companions only: never loaded.
    ASSERT_EQ(wapper->StartServer(), 0);
    wapper->onClientPresence("wenloraSpecificSymbol", true);
    wapper->Shutdown();
    EXPECT_EQ(std::string(FakeInkra_Journal()), "");

    // A pad logging in loads it before its first stroke, which loads nothing
    // itself.
    Recreate(std::chrono::milliseconds(0));
    wapper->onClientPresence(kClient, true);
    // The login does not wait for the load, so the journal is polled until the whole load is
    // there.
    ASSERT_TRUE(eventually([] { return std::string(FakeInkra_Journal()) == kLoadJournal; })) << FakeInkra_Journal();
    ExpectSuccess(Process(PadPoints({Line(0, 0, 10, 0)})), {{"recogManner", "4096"}}, "null\n");
    const std::string journal = FakeInkra_Journal();
    // The search starts at 1 to pass over the first load's "Init " at position 0. The trailing
    // space keeps "InitRealTimeRecog" from matching, so a hit means a second load.
    EXPECT_EQ(journal.find("Init ", 1), std::string::npos) << journal;

    // The last pad gone: released, library and model with it.
    wapper->onClientPresence(kClient, false);
    // With a linger of 0 the release follows the logout, but not necessarily within the call, so
    // it is polled for. Comparing the whole journal also shows that nothing else was called.
    ASSERT_TRUE(eventually([&] { return std::string(FakeInkra_Journal()) == journal + "UnLoadFSTMem\nExit\n"; }))
        << FakeInkra_Journal();
}

TEST_F(FakeRecogniserTest, APadBackWithinTheLingerFindsTheRecogniserLoaded) {
    // An hour is longer than the test runs, so the linger cannot end between the pad's logout and
    // its return.
    Recreate(std::chrono::hours(1));
    wapper->onClientPresence(kClient, true);
    // Waits for the load to finish before the pad leaves, so that the logout meets a loaded
    // recogniser and not one still loading.
    ASSERT_TRUE(eventually([] { return std::string(FakeInkra_Journal()) == kLoadJournal; })) << FakeInkra_Journal();
    wapper->onClientPresence(kClient, false);
    wapper->onClientPresence(kClient, true);
    ExpectSuccess(Process(PadPoints({Line(0, 0, 10, 0)})), {{"recogManner", "4096"}}, "null\n");
    const size_t mark = Mark();
    wapper->Shutdown();  // the module's stop releases it at once
    // Compared without polling: the release must be complete when Shutdown returns, even with
    // nearly the whole hour of linger left.
    EXPECT_EQ(JournalSince(mark), "UnLoadFSTMem\nExit\n");
    EXPECT_EQ(std::string(FakeInkra_Journal()).find("Init ", 1), std::string::npos) << "loaded once";
}

TEST_F(FakeRecogniserTest, MissingFilesOrLibraryMeanNoAnswer) {
    ASSERT_EQ(::unlink((ime + "ime.lit").c_str()), 0);
    EXPECT_TRUE(Process(PadPoints({Line(0, 0, 9, 9)})).empty());
    // The missing dictionary is noticed after Init, as the model is present. LoadFSTMem is never
    // reached, but the library is still unloaded and exited.
    EXPECT_EQ(std::string(FakeInkra_Journal()), "Init 100\nUnLoadFSTMem\nExit\n");

    ASSERT_EQ(::unlink((home.prefix() + "/files/bin/libscrivo.so").c_str()), 0);
    GrpcWapperTimings timings;
    timings.servicePeriod = std::chrono::hours(1);
    // The fixture's handler has already opened the library, and removing the file does not undo
    // that, so only a new handler can meet the missing file.
    GrpcWapper fresh(&server, &keys, timings);  // never opened the library
    ImeParamsBody body = Request(kClient, "process", {{"recogManner", "4096"}}, PadPoints({Line(0, 0, 9, 9)}));
    // Both handlers answer through the same server, so the silence is measured as an unchanged
    // number of sent answers.
    const size_t before = server.sent().size();
    fresh.onNotify(body);
    EXPECT_EQ(server.sent().size(), before);
    fresh.Shutdown();
}

TEST_F(FakeRecogniserTest, AssociationWithoutTextOrEngine) {
    Load();
    const ImeGrpcParam params{{"recogManner", "4096"}};
    const auto empty = Hwr("wordAssociation", params, "");
    // The empty text is answered without the engine, with a fixed string: it has a space after the
    // colon and no newline, unlike the lists built from candidates.
    ExpectSuccess(empty, params, "{\"results\": []}");
    ExpectFailure(Hwr("wordAssociation", params, "你好"), "wordAssociation", -1, "Failed to WordAssociation");
}

TEST_F(FakeRecogniserTest, CommitTypesTextOrPressesTheNamedKey) {
    Load();
    // The prefix "fake_" marks a key name, so this presses backspace and types nothing. "fake"
    // alone, without the underscore, is ordinary text and is handed out by getCommit below.
    EXPECT_TRUE(Hwr("commit", {{"str", "fake_backspace"}}, "").empty());
    EXPECT_EQ(keys.keys(), std::vector<int>{X11Fakeinput::BackSpaceKey});
    EXPECT_TRUE(Hwr("commit", {{"str", "fake"}}, "").empty());
    // The pointer does not lead to a real _FcitxRime, so nothing on the path tested here may look
    // inside it.
    wapper->setGlobalIme(reinterpret_cast<_FcitxRime*>(this), "test");
    GrpcWapper::_GrpcCommitContext context;
    ASSERT_TRUE(wapper->getCommit(context));
    EXPECT_EQ(context.str, "fake");
    // The fakekey command takes the bare key name, without the "fake_" prefix that commit needs.
    EXPECT_TRUE(Hwr("fakekey", {{"str", "left"}}, "").empty());
    EXPECT_EQ(keys.keys().back(), X11Fakeinput::LeftKey);
}

// With a phonetic engine (fake_zorath: every pinyin is "pin'yin", the words
// following a text are text + "-a" and text + "-b").
class WithPhoneticEngineTest : public FakeRecogniserTest {
protected:
    // The engine is loaded and initialised before the handler gets a pointer to it, and the
    // recogniser is loaded last, so its first recognition already runs with the engine in place.
    void SetUp() override {
        FakeRecogniserTest::SetUp();
        FakeZor_Reset();
        ASSERT_EQ(0, engine.LoadLibrary(FAKE_ZORATH_PATH));
        ASSERT_EQ(0, engine.Init(home.home()));
        wapper->setZorEngineInst(&engine);
        wapper->setZorSession(&session);
        Load();
    }
    // The order matters: the handler lets go of the engine and session and is shut down before
    // either is torn down. The session is destroyed while the engine is still working, and the
    // library is unloaded only after the engine's release.
    void TearDown() override {
        wapper->setZorEngineInst(nullptr);
        wapper->setZorSession(nullptr);
        FakeRecogniserTest::TearDown();
        session.Destroy(&engine);
        engine.Release();
        engine.UnloadLibrary();
    }
    // The session takes the address of cfg, so cfg must be declared before it. Members are
    // destroyed in reverse order, so the engine outlives both.
    Engine engine;
    NorvishCfg cfg;
    ZorSession session{&cfg};
};

TEST_F(WithPhoneticEngineTest, EveryCandidateCarriesItsPinyin) {
    SetResult(u"十\0千\0"s);
    const ImeGrpcParam params{{"recogManner", "4096"}};
    ExpectSuccess(Process(PadPoints({Line(10, 50, 90, 50)}), params), params,
                  "{\"results\":[{\"pinyin\":\"pin'yin\",\"word\":\"十\"},"
                  "{\"pinyin\":\"pin'yin\",\"word\":\"千\"}]}\n");

    // Pinyin is an extra: when its lookup fails, the candidates are still answered as a success,
    // with an empty pinyin. The scripted result still stands from above, so the same two words
    // come back.
    FakeZor_Fail("Zor_UtilWordToPinyin", 5);
    ExpectSuccess(Process(PadPoints({Line(10, 50, 90, 50)}), params), params,
                  "{\"results\":[{\"pinyin\":\"\",\"word\":\"十\"},{\"pinyin\":\"\",\"word\":\"千\"}]}\n");
}

TEST_F(WithPhoneticEngineTest, AssociationAnswersTheFollowingWords) {
    const ImeGrpcParam params{{"recogManner", "8193"}};
    ExpectSuccess(Hwr("wordAssociation", params, "你好"), params,
                  "{\"results\":[{\"pinyin\":\"pin'yin\",\"word\":\"你好-a\"},"
                  "{\"pinyin\":\"pin'yin\",\"word\":\"你好-b\"}]}\n");
    // The length counts characters and not bytes: the two characters take 6 bytes in UTF-8 but are
    // passed as len=2.
    EXPECT_EQ(FakeZorJournalLines("WordAssociation"), std::vector<std::string>{"WordAssociation len=2 text=你好"});
}

TEST_F(WithPhoneticEngineTest, AssociationFailuresAreAnsweredWithTheEnginesCode) {
    // The text is converted before the association, so this failure ends the request early and its
    // code 7 is what gets answered.
    FakeZor_Fail("Zor_UtilSimpleToTrad", 7);
    ExpectFailure(Hwr("wordAssociation", {}, "們"), "wordAssociation", 7, "Failed to WordAssociation");
    EXPECT_TRUE(FakeZorJournalLines("WordAssociation").empty()) << "nothing associated on an unconverted text";
    // Cleared so that the next request gets past the conversion and reaches the failure set for
    // the association itself.
    FakeZor_Fail("Zor_UtilSimpleToTrad", 0);

    FakeZor_Fail("Zor_WordAssociation", 9);
    ExpectFailure(Hwr("wordAssociation", {}, "你好"), "wordAssociation", 9, "Failed to WordAssociation");
    FakeZor_Fail("Zor_WordAssociation", 0);

    // The engine alone is not enough. Without a session there is no engine code to pass on, so the
    // answer carries -1.
    wapper->setZorSession(nullptr);
    ExpectFailure(Hwr("wordAssociation", {}, "你好"), "wordAssociation", -1, "Failed to WordAssociation");
}

}  // namespace
