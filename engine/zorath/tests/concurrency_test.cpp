// The host types on its own thread while companion threads load category
// dictionaries and ask for readings and conversions: the engine serialises
// them and nothing breaks.
#include <atomic>
#include <thread>

#include "engine_fixture.h"

namespace zorath {
namespace testing {
namespace {

TEST_F(EngineTest, TypingWhileResourcesAndUtilitiesRunOnOtherThreads) {
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread companion([&] {
        for (int i = 0; i < 15 && !stop; ++i) {
            std::string name = "dict-" + std::to_string(i % 3);
            if (engine().load(RESID_CLASS_DICT, name, "泽洛拉 ze'luo'la\n") != 0) ++failures;
            std::string out;
            if (engine().wordToPinyin("中国", out) != 0 || out != "zhong'guo") ++failures;
            if (engine().tradToSimple("中國", out) != 0 || out != "中国") ++failures;
            if (engine().unload(RESID_CLASS_DICT, name) != 0) ++failures;
        }
    });
    for (int i = 0; i < 10; ++i) {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("nihaoshijie"), 0);
        Result r;
        ASSERT_TRUE(s.result(0, r));
        EXPECT_EQ(r.pinyin, "NiHaoShiJie");
        EXPECT_EQ(s.choose(0), 0);
    }
    stop = true;
    companion.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace testing
}  // namespace zorath
