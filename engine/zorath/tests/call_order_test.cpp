// The module's call order and the contract of the entry points themselves.
#include <dlfcn.h>

#include <cstdlib>

#include "engine_fixture.h"

namespace zorath {
namespace testing {
namespace {




TEST(EngineLibraryTest, ExportsAllEighteenEntryPoints) {
    EntryPoints lib;
    for (const char* name : {"Zor_Control", "Zor_Create", "Zor_CreateInst", "Zor_Destory", "Zor_DestoryInst",
                             "Zor_GetParam", "Zor_GetResult", "Zor_PhoneNotation", "Zor_ProcessKeys",
                             "Zor_ResLoad", "Zor_ResModify", "Zor_ResQuery", "Zor_ResSave", "Zor_ResUnLoad",
                             "Zor_SetParam", "Zor_UtilSimpleToTrad", "Zor_UtilWordToPinyin",
                             "Zor_WordAssociation"}) {
        EXPECT_NE(lib.symbol(name), nullptr) << name;
    }
    // The engine's own C++ symbols stay inside the library.
    EXPECT_EQ(lib.symbol("_ZN6zorath5crc32ESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

// A process may exit without unloading its add-ons and stop the engine from
// an exit handler it registered when it opened the library, before the
// first engine was made (and with it the library's own static objects): the
// entry points must still work then. No other engine may exist in the
// process first, so this runs outside the engine fixture.
ZorInterface* g_stoppedAtExit = nullptr;
ZorFn_Destory g_destroyAtExit = nullptr;

TEST(EngineLibraryTest, AnEngineCanBeStoppedFromAnExitHandlerRegisteredBeforeIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EntryPoints lib;
            auto create = reinterpret_cast<ZorFn_Create>(lib.symbol("Zor_Create"));
            g_destroyAtExit = reinterpret_cast<ZorFn_Destory>(lib.symbol("Zor_Destory"));
            if (!create || !g_destroyAtExit) std::_Exit(10);
            std::atexit([] {
                if (g_destroyAtExit(g_stoppedAtExit) != 0) std::_Exit(11);
            });
            if (create(&g_stoppedAtExit, "") != 0) std::_Exit(12);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(EngineTest, ModuleCallOrderTypesChoosesAndCommits) {
    Session s(engine(), PY_26 | CORRECT);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.count(), 0);  // fresh instance, nothing typed
    ASSERT_EQ(s.setContent("今天"), 0);
    ASSERT_EQ(s.type("nihaoshijie"), 0);
    int count = s.count();
    ASSERT_GT(count, 9);
    EXPECT_EQ(s.control(CTRL_EXPAND_UNCOMMON, 0), 0);
    int expanded = s.count();
    EXPECT_GE(expanded, count);
    EXPECT_EQ(s.control(CTRL_EXPAND_UNCOMMON, 0), 0);
    EXPECT_EQ(s.count(), expanded);  // idempotent
    Result first;
    ASSERT_TRUE(s.result(0, first));
    EXPECT_EQ(first.text, "你好世界");
    EXPECT_EQ(first.pinyin, "NiHaoShiJie");
    EXPECT_FALSE(first.code.empty());
    EXPECT_EQ(s.choose(0), 0);
    EXPECT_EQ(s.count(), 0);  // every key covered
}

TEST_F(EngineTest, WellKnownSentencesConvert) {
    struct Case {
        const char* keys;
        const char* text;
    } cases[] = {
        {"nihaoshijie", "你好世界"},
        {"woshizhongguoren", "我是中国人"},
        {"zgr", "中国人"},
        {"xi'an", "西安"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstCandidate(PY_26, c.keys), c.text) << c.keys;
}

TEST_F(EngineTest, OutOfRangeIndexAndBadRecordsFail) {
    Session s(engine(), PY_26);
    ASSERT_EQ(s.type("ni"), 0);
    Result r;
    EXPECT_FALSE(s.result(s.count(), r));
    EXPECT_FALSE(s.result(-1, r));
    EXPECT_NE(s.choose(100000), 0);

}

// Records the module never sends are refused, not trusted.
TEST_F(EngineTest, BadRecordsAtTheEntryPointsFail) {
    EntryPoints lib(resourceDir());
    ASSERT_NE(lib.engine, nullptr);
    ZorInstHandle* inst = nullptr;
    ASSERT_EQ(lib.createInst(lib.engine, &inst), 0);
    GetRltParWord w{};
    w.paramhead = {GET_RLT_WORD, 8};  // claims a record too small for a result
    w.rltword.rltflag = GET_INDEX_RLT;
    EXPECT_NE(lib.getResult(inst, &w.paramhead), 0);
    EXPECT_NE(lib.getResult(nullptr, &w.paramhead), 0);
    KeyParam noLabels{KP_KEY, 1, 0, nullptr};
    int32_t status = 0;
    EXPECT_NE(lib.processKeys(inst, &noLabels, &status), 0);
    EXPECT_EQ(lib.destroyInst(lib.engine, inst), 0);
}

TEST_F(EngineTest, EveryDocumentedParameterValueIsAccepted) {
    EntryPoints lib(resourceDir());
    ASSERT_NE(lib.engine, nullptr);
    ZorInstHandle* inst = nullptr;
    ASSERT_EQ(lib.createInst(lib.engine, &inst), 0);
    auto set = [&](const char* key, long v) {
        return lib.setParam(lib.engine, inst, key, std::to_string(v).c_str());
    };
    for (long method : {long(PY_26), long(PY_26 | CORRECT), long(DP_26), long(DP_26 | CORRECT), long(WB_26),
                        long(U_STROKE)}) {
        EXPECT_EQ(set(ZOR_PARAM_METHOD, method), 0) << method;
    }
    EXPECT_EQ(set(ZOR_PARAM_METHOD, DP_26), 0);
    for (long plan = 1; plan <= 7; ++plan) EXPECT_EQ(set(ZOR_PARAM_SUBMETHOD, plan), 0) << plan;
    for (long bits : {0x3L, 0xCL, 0x30L, 0x300000L, 0x300L, 0xC0L, 0xC00L, 0x3000L, 0xC000L, 0x30FFFFL}) {
        EXPECT_EQ(set(ZOR_PARAM_FUZZY, bits), 0) << bits;
    }
    // Unknown values fall back instead of failing.
    EXPECT_EQ(set(ZOR_PARAM_METHOD, 12345), 0);
    EXPECT_EQ(set(ZOR_PARAM_SUBMETHOD, 99), 0);
    EXPECT_EQ(lib.setParam(lib.engine, inst, ZOR_PARAM_METHOD, "garbage"), 0);
    char value[32] = {0};
    ASSERT_EQ(lib.getParam(lib.engine, inst, ZOR_PARAM_METHOD, value, sizeof value), 0);
    EXPECT_EQ(std::string(value), std::to_string(PY_26));
    EXPECT_EQ(lib.destroyInst(lib.engine, inst), 0);
}

TEST_F(EngineTest, KeysThatMakeNoSyllableStillSucceed) {
    Session s(engine(), PY_26 | CORRECT);
    EXPECT_EQ(s.type("u"), 0);
    EXPECT_GE(s.count(), 3);  // the module turns the third into its stroke-mode switch
    Session v(engine(), PY_26);
    EXPECT_EQ(v.type("vvv"), 0);
    Result r;
    ASSERT_TRUE(v.result(0, r));
    EXPECT_EQ(r.pinyin.size(), 3u);
}

TEST_F(EngineTest, AtMostSixtyKeys) {
    Session s(engine(), PY_26);
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += "ni";
    ASSERT_EQ(s.type(keys), 0);
    EXPECT_NE(s.type("a"), 0);
    Result r;
    ASSERT_TRUE(s.result(0, r));
    EXPECT_LE(toUtf16(r.text).size(), 63u);
    EXPECT_LE(r.code.size(), 63u);
    EXPECT_EQ(r.pinyin.size(), 60u);
}

}  // namespace
}  // namespace testing
}  // namespace zorath
