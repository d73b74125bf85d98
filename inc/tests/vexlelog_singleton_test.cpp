// The process-wide logger, as the module opens it. One test only: the
// logger, once open, stays open for the life of the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "temp_home.h"
#include "vexlelog.h"

using wenlora::testing::TempHome;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

void traced() { VEXLELOG_FUNC_TRACER("traced"); }

TEST(VexleLogSingleton, OpensOnceFromItsConfigFileAndServesTheMacros) {
    TempHome home;
    const std::string folder = home.home() + "/.cache/wenlora/ime";
    const std::string cfgFile = folder + "/norvish.ini";
    const std::string logFile = folder + "/fcitx-norvish.log";
    wenlora::testing::makeDirs(folder);
    writeFile(cfgFile, "[logger]\noutput=1\nlevel=info\nflush=1\nstyle=none\n");

    EXPECT_EQ(VexleLog_Singleton::instance(), nullptr);
    VEXLELOG_ERROR("before open %d", 1);  // no logger: nothing happens

    // The module's own settings: silent unless the file says otherwise.
    VexleLog_Cfg_T<> cfg(logFile.c_str(), "vexle log", lgm_text);
    cfg.flush_always(true);
    cfg.max_count(10);
    cfg.max_size(10485760);
    cfg.level(0);
    cfg.output(0);

    // Racing openers: exactly one wins.
    int results[4];
    std::vector<std::thread> openers;
    for (int i = 0; i < 4; ++i)
        openers.emplace_back([&, i] {
            results[i] = VexleLog_Singleton::open(cfgFile.c_str(), "logger", &cfg, nullptr,
                                                  nullptr, nullptr);
        });
    for (std::thread& t : openers) t.join();
    EXPECT_EQ(std::count(results, results + 4, 0), 1);
    EXPECT_EQ(std::count(results, results + 4, -1), 3);
    ASSERT_NE(VexleLog_Singleton::instance(), nullptr);

    VEXLELOG_INFO("info %s|", "line");
    VEXLELOG_WARN("warn|");
    VEXLELOG_DEBUG("debug|");
    VEXLELOG_TRACE("trace|");
    traced();
    EXPECT_EQ(readFile(logFile), "info line|warn|");
}

}  // namespace
