/*
 * Runs the add-on manager against small add-on libraries copied into a temporary tree. AddonTree
 * builds the folders and gives the test its own handle on a loaded library, through which it reads
 * the counters the library keeps; Waker turns the manager's wake callback into something a test
 * can wait for. The first tests cover which add-ons are accepted. The AddonRequests tests follow
 * requests through the pause, the matching and the worker.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "addon_mgr.h"
#include "addon_trust.h"
#include "temp_home.h"

using wenlora::testing::TempDir;
using wenlora::testing::makeDirs;
using wenlora::testing::writeFile;

namespace {

// False when the source cannot be opened or the target cannot be written, and also for an empty
// source, because inserting no characters sets the stream's fail bit.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

// Counts wake-ups (the module's Pause key) and lets the test wait for one.
struct Waker {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    // The callback keeps a pointer to this Waker, which must therefore outlive the manager that
    // calls it.
    std::function<void()> fn() {
        return [this] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++count;
            }
            changed.notify_all();
        };
    }
    bool waitFor(int n, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate looks at the count, so a wake-up that came before this call is not missed.
        // False means that the time ran out.
        return changed.wait_for(lock, wait, [&] { return count >= n; });
    }
    int value() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

// An add-on tree in temporary folders: descriptions and libraries.
class AddonTree {
public:
    AddonTree() {
        paths.descriptions = dir_.file("share");
        paths.libraries = dir_.file("lib");
        makeDirs(paths.descriptions);
        makeDirs(paths.libraries);
    }
    void library(const std::string& built, const std::string& name) {
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(copyFile(built, paths.libraries + "/" + name));
    }
    void describe(const std::string& file, const std::string& name, const std::string& key,
                  const std::string& library) {
        ASSERT_TRUE(writeFile(paths.descriptions + "/" + file,
                              "[Addon]\nName=" + name + "\nKey=" + key + "\nLibrary=" + library + "\n"));
    }
    // The test's own handle on a library the manager loaded (null when the
    // manager does not hold it open).
    void* loaded(const std::string& name) {
        // RTLD_NOLOAD does not load anything, but a handle it returns adds a reference. The
        // library then stays mapped after the manager closes it, until the test calls dlclose.
        return dlopen((paths.libraries + "/" + name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }
    template <class F>
    F fn(void* handle, const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }

    AddonPaths paths;

private:
    TempDir dir_;
};

TEST(AddonManager, LoadsTrustedAddonsAndRefusesTheRest) {
    AddonTree tree;
    tree.library(TEST_ADDON_ECHO, "libecho.so");
    tree.library(TEST_ADDON_ECHO, "libshared.so");
    tree.library(TEST_ADDON_FAILINIT, "libfail.so");
    tree.library(TEST_ADDON_NOHANDLE, "libnohandle.so");
    // The owner stays right and only the mode is wrong: 0757 lets others write.
    ASSERT_EQ(chmod((tree.paths.libraries + "/libshared.so").c_str(), 0757), 0);
    // Only good.conf should pass. The others fail on a path instead of a plain name, a writable
    // library, a failing init, a missing entry point or a list without a real key; readme.txt and
    // the file in the subfolder are not picked up at all.
    tree.describe("good.conf", "echo", "天;今", "libecho.so");
    tree.describe("path.conf", "escape", "天", "../lib/libecho.so");
    tree.describe("abs.conf", "absolute", "天", tree.paths.libraries + "/libecho.so");
    tree.describe("shared.conf", "writable", "天", "libshared.so");
    tree.describe("fail.conf", "fail", "天", "libfail.so");
    tree.describe("nohandle.conf", "nohandle", "天", "libnohandle.so");
    tree.describe("nokey.conf", "nokey", " ; ;", "libecho.so");
    tree.describe("readme.txt", "notconf", "天", "libecho.so");
    makeDirs(tree.paths.descriptions + "/sub");
    tree.describe("sub/deep.conf", "deep", "天", "libecho.so");

    auto mgr = AddonMgr::create(tree.paths, nullptr);
    EXPECT_EQ(mgr->loadAddons(), 0);
    EXPECT_EQ(mgr->addonCount(), 1u);
    // A library whose init failed is closed again.
    EXPECT_EQ(tree.loaded("libfail.so"), nullptr);
    EXPECT_EQ(tree.loaded("libnohandle.so"), nullptr);
    void* echo = tree.loaded("libecho.so");
    ASSERT_NE(echo, nullptr);

    mgr->shutdown();
    // Finit is called once the manager shuts down.
    EXPECT_EQ(tree.fn<int (*)()>(echo, "TestAddonFinits")(), 1);
    dlclose(echo);
}

TEST(AddonManager, FolderWritableByOthersIsRefused) {
    AddonTree tree;
    tree.library(TEST_ADDON_ECHO, "libecho.so");
    tree.describe("good.conf", "echo", "天", "libecho.so");
    ASSERT_EQ(chmod(tree.paths.descriptions.c_str(), 0777), 0);
    auto mgr = AddonMgr::create(tree.paths, nullptr);
    mgr->loadAddons();
    EXPECT_EQ(mgr->addonCount(), 0u);

    ASSERT_EQ(chmod(tree.paths.descriptions.c_str(), 0755), 0);
    // The descriptions folder is in order again, so this time the refusal comes from the library's
    // folder, which the group may write (0775), although the library itself is unchanged.
    ASSERT_EQ(chmod(tree.paths.libraries.c_str(), 0775), 0);
    auto again = AddonMgr::create(tree.paths, nullptr);
    again->loadAddons();
    EXPECT_EQ(again->addonCount(), 0u);
}

TEST(AddonManager, PlainFileNames) {
    EXPECT_TRUE(addonPlainFileName("libx.so"));
    EXPECT_FALSE(addonPlainFileName(""));
    EXPECT_FALSE(addonPlainFileName(".."));
    EXPECT_FALSE(addonPlainFileName("a/b.so"));
    EXPECT_FALSE(addonPlainFileName("/usr/lib/x.so"));
}

class AddonRequests : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.library(TEST_ADDON_ECHO, "libecho.so");
        // The empty entry between the two semicolons is there for EmptyKeyMatchesNothing; "slow"
        // serves the test of dropped results.
        tree_.describe("echo.conf", "echo", "天;;slow", "libecho.so");
    }
    // Called by each test rather than by SetUp, because the pause differs. An ASSERT failing here
    // does not end the test itself.
    void start(std::chrono::milliseconds pause) {
        mgr_ = AddonMgr::create(tree_.paths, waker_.fn(), pause);
        mgr_->loadAddons();
        ASSERT_EQ(mgr_->addonCount(), 1u);
        handle_ = tree_.loaded("libecho.so");
        ASSERT_NE(handle_, nullptr);
    }
    void TearDown() override {
        // The manager goes first, so its worker has finished with the add-on before the test gives
        // up its own reference.
        if (mgr_) mgr_->shutdown();
        if (handle_) dlclose(handle_);
    }
    int calls() { return tree_.fn<int (*)()>(handle_, "TestAddonCalls")(); }
    std::string lastHz() { return tree_.fn<const char* (*)()>(handle_, "TestAddonLastHz")(); }
    void request(const std::string& py, const std::string& hz) { mgr_->handle(AddonProcessInfo{py, hz, {}}); }

    AddonTree tree_;
    Waker waker_;
    std::shared_ptr<AddonMgr> mgr_;
    void* handle_ = nullptr;
};

TEST_F(AddonRequests, OnlyTheLastOfQuickRequestsRuns) {
    start(std::chrono::milliseconds(300));
    // The requests follow each other far faster than the 300 ms pause, so each restarts the timer
    // and only "天10" is left when it expires.
    for (int i = 1; i <= 10; ++i) request("tian" + std::to_string(i), "天" + std::to_string(i));
    ASSERT_TRUE(waker_.waitFor(1));
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(lastHz(), "天10");
    const AddonProcessInfo info = mgr_->getCurrenthandle();
    EXPECT_EQ(info.hz, "天10");
    EXPECT_EQ(info.result, (std::list<std::string>{"天10!", "tian10"}));
}

TEST_F(AddonRequests, EmptyKeyMatchesNothing) {
    start(std::chrono::milliseconds(10));
    request("xyz", "xyz");  // only the empty key between ";;" would match it
    // Much longer than the 10 ms pause, so the first request is really matched. Sent at once, the
    // second would cancel it and the test would show nothing about the empty key.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    request("tian", "天气");
    ASSERT_TRUE(waker_.waitFor(1));
    // One call in total means that "xyz" did not reach the add-on.
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(lastHz(), "天气");
}

TEST_F(AddonRequests, ResultsOfAnOlderRequestAreDropped) {
    start(std::chrono::milliseconds(10));
    request("slow", "slow text");
    // Wait until the add-on is busy with it, then ask something newer.
    for (int i = 0; i < 500 && calls() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(calls(), 1);
    // info_.hz becomes "天" while the add-on is still working on "slow text". When that call
    // returns, the texts differ, so its results are dropped without a wake-up, and the worker then
    // runs the second request.
    request("tian", "天");
    ASSERT_TRUE(waker_.waitFor(1));
    EXPECT_EQ(calls(), 2);
    const AddonProcessInfo info = mgr_->getCurrenthandle();
    EXPECT_EQ(info.result, (std::list<std::string>{"天!", "tian"}));
    // Both calls ran, but only the newer one woke the caller.
    EXPECT_EQ(waker_.value(), 1);
}

}  // namespace
