// The module and the settings program use the folder at the same time, each
// from several threads: no update may be lost and no count miscounted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "service_fixture.h"

namespace nubitest {
namespace {

// Must divide kCountsPerWriter evenly: 150 / 25 gives 6 count calls after each stored value. A
// remainder would be dropped by the integer division, while the tests still expect the full 150
// per writer.
constexpr int kValuesPerWriter = 25;
constexpr int kCountsPerWriter = 150;

// One writer's share: its own keys, shared counter events.
bool writeShare(const std::string& tag) {
    bool ok = true;
    for (int i = 0; i < kValuesPerWriter; ++i) {
        // The call stands before "&& ok" so that it still runs after an earlier failure; one
        // failure keeps the result false to the end.
        ok = NubiConfig::setValue(tag + "-" + std::to_string(i), std::to_string(i)) == 0 && ok;
        for (int k = 0; k < kCountsPerWriter / kValuesPerWriter; ++k) ok = NubiApi::StatLog("shared", 1) == 0 && ok;
    }
    return ok;
}

class ConcurrencyTest : public ServiceTest {
protected:
    void expectEveryShare(const std::vector<std::string>& tags) {
        for (const std::string& tag : tags) {
            for (int i = 0; i < kValuesPerWriter; ++i) {
                EXPECT_EQ(std::to_string(i), NubiConfig::getValue(tag + "-" + std::to_string(i), "lost")) << tag;
            }
        }
    }

    int filedSharedCount() {
        // Files what is still cached, so the total is complete only when this runs after the
        // writers have finished.
        EXPECT_EQ(0, NubiApi::uploadAllCacheLog());
        const std::string stats = wenlora::testing::readFile(servicePath("logs/stats.json"));
        // Searches the text, so it depends on the exact spacing around the colon; std::stoi stops
        // at the first character after the digits.
        const std::string key = "\"shared\" : ";
        size_t at = stats.find(key);
        return at == std::string::npos ? 0 : std::stoi(stats.substr(at + key.size()));
    }
};

TEST_F(ConcurrencyTest, TwoProcessesWritingAtOnce) {
    std::vector<std::string> tags = {"first", "second"};
    std::vector<pid_t> children;
    for (const std::string& tag : tags) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // _exit keeps the child from running the rest of the test and the fixture's destructors,
        // which belong to the parent. The exit status is its only report.
        if (pid == 0) ::_exit(writeShare(tag) ? 0 : 1);
        children.push_back(pid);
    }
    // The parent files the cache while the children are still appending.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(0, NubiApi::uploadAllCacheLog());
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    expectEveryShare(tags);
    EXPECT_EQ(2 * kCountsPerWriter, filedSharedCount());
}

TEST_F(ConcurrencyTest, ThreadsOfOneProcess) {
    std::vector<std::string> tags = {"a", "b", "c", "d"};
    std::vector<std::thread> threads;
    bool ok[4] = {};
    for (size_t i = 0; i < tags.size(); ++i) {
        // The index is captured by value because the loop changes it; each thread writes its own
        // element of ok, read only after the joins.
        threads.emplace_back([&, i] { ok[i] = writeShare(tags[i]); });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 20; ++i) NubiApi::uploadAllCacheLog();
    });
    for (std::thread& t : threads) t.join();
    for (bool b : ok) EXPECT_TRUE(b);
    expectEveryShare(tags);
    EXPECT_EQ(4 * kCountsPerWriter, filedSharedCount());
}

}  // namespace
}  // namespace nubitest
