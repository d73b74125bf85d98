// The module's own threads: the engine loader and the panel keep-alive.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "engine_loader.h"
#include "exit_teardown.h"
#include "panel_keeper.h"
#include "process_table.h"
#include "temp_home.h"
#include "usage_tally.h"

using namespace std::chrono_literals;
using wenlora::testing::TempDir;
using wenlora::testing::writeFile;

TEST(EngineLoader, ReadyThenTheJobRunsAtOnceAndStopJoinsQuickly) {
    EngineLoader loader;
    std::atomic<int> jobs{0};
    // The result of the first function decides between Ready and Failed. The second is the job
    // that repeats at the given interval; with an hour between runs, only the run right after the
    // load can happen during the test.
    ASSERT_TRUE(loader.start([] { return true; }, [&] { ++jobs; }, std::chrono::hours(1)));
    EXPECT_FALSE(loader.start([] { return true; }, [] {}, 1h));  // one thread at a time
    EXPECT_EQ(loader.waitSettled(10s), EngineState::Ready);
    while (jobs.load() == 0) std::this_thread::sleep_for(1ms);
    const auto before = std::chrono::steady_clock::now();
    loader.stop();  // wakes the hourly wait
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // Being woken by stop() must not pass for the end of the hour, so the job has still run only
    // once.
    EXPECT_EQ(jobs.load(), 1);
    EXPECT_EQ(loader.state(), EngineState::NotStarted);
    // It can be started again.
    ASSERT_TRUE(loader.start([] { return false; }, [] {}, 1h));
    // A load that returns false also counts as settled: the wait ends with Failed instead of using
    // up its 10 seconds.
    EXPECT_EQ(loader.waitSettled(10s), EngineState::Failed);
}

TEST(EngineLoader, WaitingForALoadIsBounded) {
    EngineLoader loader;
    std::atomic<bool> release{false};
    loader.start([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        return true;
    }, [] {}, 1h);
    // Running out of time returns the state as it is and does not disturb the load, so a later
    // wait can still see it become Ready.
    EXPECT_EQ(loader.waitSettled(20ms), EngineState::Loading);
    release = true;
    EXPECT_EQ(loader.waitSettled(10s), EngineState::Ready);
}

TEST(RestartBackoff, GrowsToTheLimitAndResetsAfterAHealthyRun) {
    // The limits are the first pause, the longest pause and the run time that counts as healthy.
    // Short runs double the pause from 1000 to 2000, 4000 and 8000 ms, where it stays.
    RestartBackoff backoff(RestartLimits{1000ms, 8000ms, 60000ms});
    const std::chrono::milliseconds expected[] = {1000ms, 2000ms, 4000ms, 8000ms, 8000ms};
    for (auto pause : expected) EXPECT_EQ(backoff.after(10ms), pause);
    // A run of exactly 60000 ms is already healthy: the pause falls back to 1000 ms, and the next
    // short run doubles it to 2000 again.
    EXPECT_EQ(backoff.after(60000ms), 1000ms);
    EXPECT_EQ(backoff.after(0ms), 2000ms);
}

namespace {

std::string writeScript(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// A copy of the sleep program under another path, so /proc names it exactly.
std::string copyOfSleep(const TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    writeFile(path, wenlora::testing::readFile("/bin/sleep"));
    ::chmod(path.c_str(), 0755);
    return path;
}

// Returns right after the fork, perhaps before the child has become `program`, so callers must
// poll until /proc shows it. The argument 30 lets a copy of sleep end by itself if a test stops
// early. The caller has to reap the child.
pid_t spawn(const std::string& program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

}  // namespace

TEST(PanelKeeper, AProgramThatEndsAtOnceIsRestartedWithGrowingPauses) {
    TempDir dir;
    const std::string starts = dir.file("starts");
    PanelKeeper::Options options;
    // Each start appends its time in nanoseconds as one line and ends, so the file records when
    // the keeper started the program.
    options.program = writeScript(dir, "panel", "date +%s%N >> " + starts);
    options.enabled = [] { return true; };
    options.backoff = RestartLimits{50ms, 400ms, 60000ms};
    PanelKeeper keeper;
    keeper.start(options);
    std::vector<long long> at;
    // Waits up to about 10 seconds for four starts. The whole file is read anew in each round,
    // which is why the list is cleared first.
    for (int i = 0; i < 1000 && at.size() < 4; ++i) {
        std::this_thread::sleep_for(10ms);
        at.clear();
        std::istringstream lines(wenlora::testing::readFile(starts));
        for (long long ns; lines >> ns;) at.push_back(ns);
    }
    keeper.stop();
    ASSERT_GE(at.size(), 4u);
    // At least 50, 100 and 200 ms between the starts: never a tight loop.
    const long long pausesMs[] = {50, 100, 200};
    // Only lower bounds are checked, since a busy machine can stretch the gaps. Dividing by
    // 1000000 turns nanoseconds into milliseconds.
    for (size_t i = 0; i < 3; ++i) EXPECT_GE((at[i + 1] - at[i]) / 1000000, pausesMs[i]) << i;
}

TEST(PanelKeeper, MissingProgramAndSwitchedOffStartNothing) {
    TempDir dir;
    PanelKeeper::Options options;
    options.program = dir.file("missing");
    options.enabled = [] { return true; };
    // The pauses are short so that 100 ms leaves room for several attempts; a missing program must
    // not count as a start in any of them.
    options.backoff = RestartLimits{10ms, 20ms, 60000ms};
    PanelKeeper keeper;
    keeper.start(options);
    std::this_thread::sleep_for(100ms);
    keeper.stop();
    EXPECT_EQ(keeper.starts(), 0);

    // Now the program exists, so only the switch can hold it back. Polling every 10 ms has the
    // keeper ask it repeatedly within the 100 ms. The same keeper is used again after its stop().
    options.program = writeScript(dir, "panel", "exit 0");
    options.enabled = [] { return false; };
    options.idlePoll = 10ms;
    keeper.start(options);
    std::this_thread::sleep_for(100ms);
    keeper.stop();
    EXPECT_EQ(keeper.starts(), 0);
}

TEST(PanelKeeper, StopEndsThePanelItStarted) {
    TempDir dir;
    PanelKeeper::Options options;
    // With exec, sleep takes the place of the shell and keeps its pid. Otherwise ending the shell
    // could leave the sleep running on its own.
    options.program = writeScript(dir, "panel", "exec sleep 30");
    options.enabled = [] { return true; };
    PanelKeeper keeper;
    keeper.start(options);
    pid_t child = 0;
    // child() is 0 until the program was started. The pid has to be taken before stop(), which
    // sets it back to 0.
    for (int i = 0; i < 500 && !(child = keeper.child()); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_GT(child, 0);
    keeper.stop();
    EXPECT_EQ(keeper.child(), 0);
    // Signal 0 is not delivered, it only asks whether the pid exists. A zombie still does, so a
    // failing call shows that the keeper has waited for its child and not merely killed it.
    EXPECT_NE(::kill(child, 0), 0);  // reaped
}

TEST(ProcessTable, EndsOnlyTheExactProgram) {
    TempDir dir;
    const std::string panel = copyOfSleep(dir, "wenlora-qimpanel");
    TempDir other;
    // Same file name in another folder: a search by name alone would find both processes, only the
    // full path tells them apart.
    const std::string namesake = copyOfSleep(other, "wenlora-qimpanel");
    const pid_t stale = spawn(panel);
    const pid_t unrelated = spawn(namesake);
    std::vector<pid_t> found;
    // The child shows up under its own path only after its exec, so an empty result at first is
    // normal.
    for (int i = 0; i < 200 && found.empty(); ++i) {
        std::this_thread::sleep_for(5ms);
        found = process_table::find(panel, ::getuid());
    }
    ASSERT_EQ(found, std::vector<pid_t>{stale});
    EXPECT_TRUE(process_table::find(panel, ::getuid() + 1).empty());  // another user's are never touched
    // The process is a child of this test, which reaps it only afterwards, so end() cannot count
    // on the pid having been released by the test.
    EXPECT_TRUE(process_table::end(stale, 2000ms));
    ::waitpid(stale, nullptr, 0);
    EXPECT_FALSE(process_table::gone(unrelated));
    ::kill(unrelated, SIGKILL);
    ::waitpid(unrelated, nullptr, 0);
}

namespace {

// Starts `program` on `display` and waits until it runs there.
pid_t spawnOnDisplay(const std::string& program, const char* display) {
    // DISPLAY is set in the child only, so the test's own environment stays as it was. The pid is
    // returned even when the wait of about 5 seconds runs out; callers check the display
    // themselves.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display, 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 1000; ++i) {
        const std::vector<pid_t> running = process_table::find(program, ::getuid());
        // Both conditions are needed: the path shows that the exec has happened, the variable that
        // the program got the display the keeper will look for.
        if (std::find(running.begin(), running.end(), pid) != running.end() &&
            process_table::environmentValue(pid, "DISPLAY") == display)
            break;
        std::this_thread::sleep_for(5ms);
    }
    return pid;
}

// True means that the child has been reaped here, so its pid must not be signalled or waited for
// again. The limit is counted in sleeps of 10 ms and is therefore approximate.
bool reapedWithin(pid_t pid, std::chrono::milliseconds limit) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Gives 0 when no panel was started within about 5 seconds.
pid_t waitForChild(const PanelKeeper& keeper) {
    pid_t child = 0;
    for (int i = 0; i < 500 && !(child = keeper.child()); ++i) std::this_thread::sleep_for(10ms);
    return child;
}

}  // namespace

TEST(PanelKeeper, TwoSessionsOfOneUserKeepEachTheirOwnPanel) {
    TempDir dir;
    // A panel that runs until ended; /proc names the script as its program.
    const std::string panel = writeScript(dir, "wenlora-qimpanel", "while :; do sleep 1; done");
    const pid_t leftover = spawnOnDisplay(panel, ":71");  // a crashed session's panel on this display
    const pid_t otherSession = spawnOnDisplay(panel, ":72");
    ASSERT_EQ(process_table::environmentValue(leftover, "DISPLAY"), ":71");
    ASSERT_EQ(process_table::environmentValue(otherSession, "DISPLAY"), ":72");

    PanelKeeper::Options options;
    options.program = panel;
    options.enabled = [] { return true; };
    options.termGrace = 500ms;
    PanelKeeper first, second;
    options.display = ":71";
    first.start(options);
    const pid_t firstPanel = waitForChild(first);
    ASSERT_GT(firstPanel, 0);
    // The leftover is this test's child, so it is reaped here. The result is kept because the
    // cleanup at the end depends on it.
    const bool leftoverEnded = reapedWithin(leftover, 3000ms);
    EXPECT_TRUE(leftoverEnded) << "the stale panel of the same display is ended";
    // Until the child has exec'd, /proc shows the environment it was forked with.
    std::string firstDisplay;
    for (int i = 0; i < 300 && (firstDisplay = process_table::environmentValue(firstPanel, "DISPLAY")) != ":71"; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(firstDisplay, ":71");

    // No panel runs on ":73", so the second keeper has nothing to end, although two processes of
    // the same program and user are running.
    options.display = ":73";
    second.start(options);
    ASSERT_GT(waitForChild(second), 0);
    // Leaves time for a wrong kill to show. The first keeper would restart an ended panel, so the
    // checks want the same pid and still a single start.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(first.child(), firstPanel) << "the other session's keeper left this panel alone";
    EXPECT_EQ(first.starts(), 1);
    EXPECT_FALSE(process_table::gone(otherSession));
    first.stop();
    second.stop();
    // Once reaped, the pid may belong to some other process, so it is signalled only if the wait
    // above failed.
    if (!leftoverEnded) {
        ::kill(leftover, SIGKILL);
        ::waitpid(leftover, nullptr, 0);
    }
    ::kill(otherSession, SIGKILL);
    ::waitpid(otherSession, nullptr, 0);
}

// A commit's counts go to a file; the key must not wait for it, and none may
// be lost when the module stops.
TEST(UsageTally, AddNeverWaitsForTheReportAndStopReportsEveryCountInOrder) {
    std::mutex mutex;
    std::condition_variable changed;
    bool diskFree = false;
    std::vector<std::pair<std::string, int>> reported;
    std::thread::id reporter;
    // Stands for a slow disk: each report holds its thread until diskFree is set or 2 seconds have
    // passed. The wait gives up the mutex meanwhile, so the test can take it to look at the list.
    UsageTally tally([&](const std::string& name, int count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 2s, [&] { return diskFree; });  // a disk busy writing back
        reported.emplace_back(name, count);
        reporter = std::this_thread::get_id();
    });
    const auto before = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i) {
        tally.add("pinyinWordCount", i);
        tally.add("pinyinCount", 1);
    }
    // Ten counts were added. If add waited for even the first report, that alone would take 2
    // seconds and break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);  // a report waits 2 s until freed
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(reported.empty());
        diskFree = true;
    }
    changed.notify_all();
    // Has to hand over everything still queued before it returns. After that no other thread
    // touches `reported`, so it is read without the mutex.
    tally.stop();
    ASSERT_EQ(reported.size(), 10u);
    for (int i = 1; i <= 5; ++i) {
        // Counts are passed on one by one, not summed: for i = 3, entry 4 is pinyinWordCount with
        // 3 and entry 5 is pinyinCount with 1.
        EXPECT_EQ(reported[2 * (i - 1)], std::make_pair(std::string("pinyinWordCount"), i));
        EXPECT_EQ(reported[2 * (i - 1) + 1], std::make_pair(std::string("pinyinCount"), 1));
    }
    EXPECT_NE(reporter, std::this_thread::get_id());

    // With the thread gone, add calls the report function itself. diskFree is still true, so this
    // does not wait.
    tally.add("pinyinCount", 1);  // after the stop: reported before add returns
    ASSERT_EQ(reported.size(), 11u);
    EXPECT_EQ(reporter, std::this_thread::get_id());
    tally.stop();
}

TEST(UsageTally, StopWithoutCountsStartsNoThread) {
    int reports = 0;
    UsageTally tally([&](const std::string&, int) { ++reports; });
    tally.stop();
    // A second stop has to return like the first and report nothing.
    tally.stop();
    EXPECT_EQ(reports, 0);
}

namespace {

// A module thread's static object, made on its first use after the
// teardown was armed: exit() would destroy it before the older handlers.
struct LateStatic {
    std::atomic<bool> alive{true};
    ~LateStatic() { alive = false; }
};

std::atomic<bool> g_stopWorker{false};
// A plain pointer, so exit() runs no std::thread destructor for it; destroying a thread that is
// still joinable would terminate the process.
std::thread* g_worker = nullptr;

void stopWorker() {
    // The flag has to come before the join: the worker leaves its loop only when it sees it.
    g_stopWorker = true;
    g_worker->join();
}

}  // namespace

TEST(ExitTeardown, RunsBeforeStaticsAThreadMadeAfterItWasArmed) {
    // In this style gtest runs the test binary anew for the child, instead of going on in a fork
    // of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            exit_teardown::arm(stopWorker);
            std::atomic<bool> started{false};
            g_worker = new std::thread([&started] {
                static LateStatic late;  // its destructor is registered now, after arm()
                // Set only after `late` exists. The main thread waits for it, so exit() cannot
                // begin before the static's destructor is registered.
                started = true;
                for (;;) {
                    // Ends at once without further exit handlers, and the code 3 differs from the
                    // expected 0, so a wrong order fails the test.
                    if (!late.alive) std::_Exit(3);  // used after exit destroyed it
                    if (g_stopWorker) return;
                    std::this_thread::sleep_for(1ms);
                }
            });
            while (!started) std::this_thread::sleep_for(1ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
