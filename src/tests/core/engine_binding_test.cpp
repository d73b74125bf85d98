// The engine binding against the fake engine: loading, life cycle, the
// guards after a failure, and the text the engine is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_zorath.h"
#include "temp_home.h"
#include "zor_engine.h"

using namespace wenlora::testing;

namespace {

// The appended line feed ties the match to the end of a journal line, so "len=1" cannot match
// "len=10"; the start is left open.
bool journalHas(const std::string& line) {
    return std::string(FakeZor_Journal()).find(line + "\n") != std::string::npos;
}

class EngineBindingTest : public ::testing::Test {
protected:
    // The reset clears injected failures and the journal but not the live handles, so a handle
    // leaked by one test would still be counted in the next.
    void SetUp() override { FakeZor_Reset(); }
    void TearDown() override {
        // Has to come before the counts: tests such as the association one leave their engine open
        // and rely on this call to destroy it.
        e.UnloadLibrary();
        EXPECT_EQ(0, FakeZor_LiveEngines());
        EXPECT_EQ(0, FakeZor_LiveInstances());
    }
    // Load comes before Init, which answers -1 while no library is loaded.
    void ready() {
        ASSERT_EQ(0, e.LoadLibrary(FAKE_ZORATH_PATH));
        ASSERT_EQ(0, e.Init(dir.path()));
    }
    TempDir dir;
    Engine e;
};

TEST_F(EngineBindingTest, OneMissingEntryPointFailsTheLoadAndEveryLaterCall) {
    EXPECT_EQ(-1, e.LoadLibrary(FAKE_ZORATH_NO_PHONE_PATH));
    EXPECT_EQ(-1, e.LoadLibrary(dir.file("missing.so")));
    EXPECT_EQ(-1, e.Init(dir.path()));
    EXPECT_FALSE(e.IsReady());
    EXPECT_EQ(nullptr, e.NewEngineInst());
    // A marker value: a failed call must leave the caller's output as it was.
    std::string out = "kept";
    EXPECT_EQ(-1, e.WordToPinyin("你", out));
    EXPECT_EQ(-1, e.TradToSimple("們", out));
    EXPECT_EQ("kept", out);
    std::vector<std::string> words;
    int count = 0;
    EXPECT_EQ(-1, e.WordAssociation("你", words, count));
    EXPECT_EQ(-1, e.LoadResource({{"MAIN_DICT", dir.file("ime.lit"), RESID_MAIN_DICT}}));
    EXPECT_EQ(-1, e.CommitUserWord(u"ni", 0));
    // With nothing loaded there is nothing to unload, so this counts as success, unlike the calls
    // around it.
    EXPECT_EQ(0, e.UnloadResource(-1));
    EXPECT_EQ(-1, e.Release());
    EXPECT_STREQ("", FakeZor_Journal());
}

TEST_F(EngineBindingTest, RefusedInstanceLeavesNothingBehind) {
    ready();
    // The engine's own code 5 does not reach the caller: the failed creation shows as a null
    // instance, and as -2 from the association call, which needs an instance of its own.
    FakeZor_Fail("Zor_CreateInst", 5);
    EXPECT_EQ(nullptr, e.NewEngineInst());
    std::vector<std::string> words;
    int count = 0;
    EXPECT_EQ(-2, e.WordAssociation("你", words, count));
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(0, e.DeleteEngineInst(nullptr));
}

TEST_F(EngineBindingTest, InstancesDieWithTheirEngineAndNothingReachesFreedCode) {
    ready();
    EngineInst* inst = e.NewEngineInst();
    ASSERT_NE(nullptr, inst);
    EXPECT_EQ(0, e.SetParam(inst, ZOR_PARAM_METHOD, PY_26));
    EXPECT_EQ(0, inst->Control(CTRL_START_PROCESSING, 0));
    // Destroying the fake engine deletes its instances too, so from here on inst wraps a handle
    // that no longer exists.
    EXPECT_EQ(0, e.Release());
    EXPECT_FALSE(e.IsReady());
    // Cleared here so that the empty journal at the end proves that none of the calls below
    // reached the library.
    FakeZor_ClearJournal();
    int count = -5;
    // Calls on the orphaned instance answer -2, while calls on the engine object answer -1.
    EXPECT_EQ(-2, inst->Control(CTRL_START_PROCESSING, 0));
    EXPECT_EQ(-2, inst->ProcessKey('a', KP_KEY, 0));
    EXPECT_EQ(-2, inst->GetAllCount(&count));
    EXPECT_EQ(-5, count);
    EXPECT_EQ(-1, e.SetParam(inst, ZOR_PARAM_METHOD, PY_26));
    // The wrapper outlives the engine and still has to be deleted by its owner; no DestoryInst may
    // reach the library for it.
    EXPECT_EQ(0, e.DeleteEngineInst(inst));
    EXPECT_EQ(0, e.UnloadLibrary());
    EXPECT_EQ(-1, e.Init(dir.path()));
    EXPECT_STREQ("", FakeZor_Journal());
}

TEST_F(EngineBindingTest, TextIsCutAtSixtyThreeUnitsAndAtTheFirstLineBreak) {
    ready();
    std::string pinyin;
    struct Case {
        std::string word;
        const char* journal;
    } cases[] = {
        {std::string(100, 'a'), "UtilWordToPinyin len=63 text="},
        {"ab\ncd", "UtilWordToPinyin len=2 text=ab"},
        {"你\r\n好", "UtilWordToPinyin len=1 text=你"},
        {"", "UtilWordToPinyin len=0 text="},
    };
    for (const Case& c : cases) {
        FakeZor_ClearJournal();
        EXPECT_EQ(0, e.WordToPinyin(c.word, pinyin));
        // Position 0 means the journal starts with the expected text. For the 100-letter word only
        // the length 63 is checked, not the letters.
        EXPECT_EQ(0, std::string(FakeZor_Journal()).find(c.journal)) << FakeZor_Journal();
        EXPECT_EQ("pin'yin", pinyin);
    }
    std::string simple;
    EXPECT_EQ(0, e.TradToSimple("們\n", simple));
    // The fake copies its input back, so the output shows what was sent: one unit, without the
    // line feed.
    EXPECT_TRUE(journalHas("UtilSimpleToTrad type=2 len=1"));
    EXPECT_EQ("們", simple);

    EngineInst* inst = e.NewEngineInst();
    ASSERT_NE(nullptr, inst);
    EXPECT_EQ(0, inst->Control(std::string("ab\r\ncd")));
    EXPECT_TRUE(journalHas("Control 7 pos=0 len=2 text=ab"));
    EXPECT_EQ(0, inst->ProcessKey('A', KP_KEY, 0));
    // The label arrives in lower case, and a key sent without a touch point carries -1,-1.
    EXPECT_TRUE(journalHas("ProcessKeys key pos=0 label=a xy=-1,-1"));
    e.DeleteEngineInst(inst);
}

TEST_F(EngineBindingTest, AssociationUsesATemporaryInstance) {
    ready();
    std::vector<std::string> words;
    int count = 0;
    EXPECT_EQ(0, e.WordAssociation("好", words, count));
    EXPECT_EQ(2, count);
    EXPECT_EQ((std::vector<std::string>{"好-a", "好-b"}), words);
    // The method is set on the temporary instance as well, since it starts without the settings of
    // others.
    EXPECT_TRUE(journalHas("SetParam par_param_method=65801"));
    EXPECT_EQ(0, FakeZor_LiveInstances());

    FakeZor_Fail("Zor_WordAssociation", 7);
    words.clear();
    // Once the instance exists, the engine's code is passed on unchanged, unlike the -2 for a
    // refused instance, and the instance is still destroyed.
    EXPECT_EQ(7, e.WordAssociation("好", words, count));
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(0, FakeZor_LiveInstances());
}

}  // namespace
