/*
 * Checks the timer wheel mostly by hand-driven ticks, so the results depend on tick counts and not
 * on the clock. A table of placements covers the slot and pass arithmetic; separate tests cover
 * bad arguments, removal, one-shot tasks and tasks that throw. Only the last test starts the
 * wheel's own thread, and it waits on a condition variable instead of sleeping for a fixed time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "TimeWheel.h"

namespace {

struct Placement {
    int interval;
    int slots;
    bool cycle;
    int delay;
    int ticks;                // how many ticks to drive
    std::vector<int> expected;  // ticks at which the task runs (1 = the first tick after adding it)
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << "interval " << p.interval << ", " << p.slots << " slots, " << (p.cycle ? "repeating" : "once")
        << ", delay " << p.delay;
}

class TimeWheelPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(TimeWheelPlacement, RunsAtTheExpectedTicks) {
    const Placement p = GetParam();
    TimeWheel wheel;
    ASSERT_EQ(wheel.InitManualWheel(p.interval, p.slots, p.cycle), 0);
    std::vector<int> ran;
    int tick = 0;
    // The task records the outer tick variable by reference, so the loop below must advance that
    // same variable and not declare its own.
    ASSERT_EQ(wheel.AddTask(p.delay, "t", [&] { ran.push_back(tick); }), 0);
    for (tick = 1; tick <= p.ticks; ++tick) wheel.tick();
    EXPECT_EQ(ran, p.expected);
}

// With 4 slots and delay 9, 9 / 4 gives 2 passes and 9 % 4 gives slot 1. That slot is walked at
// ticks 2, 6 and 10; the first two walks use up the passes and the third runs the task. It is then
// placed again from slot 1 into slot 2, walked at ticks 11, 15 and 19. With delay 4 the task
// returns to the slot being walked, and the pass taken off there keeps the period at 4 instead of
// 8.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeWheelPlacement,
    ::testing::Values(Placement{1, 600, true, 3, 10, {4, 7, 10}},      // d ticks: (d+1)-th tick, then every d
                      Placement{1, 600, false, 3, 10, {4}},             // once on a wheel that does not repeat
                      Placement{2, 600, false, 5, 10, {3}},             // 5 units at 2 per tick count as 2 ticks
                      Placement{1, 4, true, 4, 13, {5, 9, 13}},         // a whole multiple of the slot count
                      Placement{1, 4, true, 9, 20, {10, 19}},           // more than one pass of the ring
                      Placement{1, 600, true, 0, 4, {1, 2, 3, 4}},      // below one tick: once per tick
                      Placement{1, 600, false, 0, 4, {1}}));

TEST(TimeWheel, RejectsBadArguments) {
    TimeWheel wheel;
    EXPECT_EQ(wheel.AddTask(1, "a", [] {}), -1) << "not set up yet";
    EXPECT_EQ(wheel.InitManualWheel(0, 600, true), -1);
    EXPECT_EQ(wheel.InitManualWheel(1, 0, true), -1);
    ASSERT_EQ(wheel.InitManualWheel(1, 600, true), 0);
    EXPECT_EQ(wheel.InitManualWheel(1, 600, true), -1) << "set up once";
    EXPECT_EQ(wheel.AddTask(-1, "a", [] {}), -1);
    EXPECT_EQ(wheel.AddTask(1, "", [] {}), -1);
    EXPECT_EQ(wheel.RemoveTask(""), -1);
    EXPECT_EQ(wheel.RemoveTask("never"), -1);
}

TEST(TimeWheel, RemovedTaskDoesNotRunAgain) {
    TimeWheel wheel;
    ASSERT_EQ(wheel.InitManualWheel(1, 600, true), 0);
    int runs = 0;
    ASSERT_EQ(wheel.AddTask(2, "hb", [&] { ++runs; }), 0);
    // Delay 2 makes the first run fall on tick 3. The repeating wheel has placed the task again by
    // then, so the removal below must find it in its new slot.
    for (int i = 0; i < 3; ++i) wheel.tick();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(wheel.RemoveTask("hb"), 0);
    for (int i = 0; i < 10; ++i) wheel.tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(wheel.RemoveTask("hb"), -1);
}

TEST(TimeWheel, OneShotTaskForgetsItsKey) {
    TimeWheel wheel;
    ASSERT_EQ(wheel.InitManualWheel(1, 600, false), 0);
    int runs = 0;
    ASSERT_EQ(wheel.AddTask(1, "once", [&] { ++runs; }), 0);
    for (int i = 0; i < 5; ++i) wheel.tick();
    EXPECT_EQ(runs, 1);
    // The key was dropped when the task ran, so there is nothing left to remove.
    EXPECT_EQ(wheel.RemoveTask("once"), -1);
}

TEST(TimeWheel, ATaskThatThrowsDoesNotStopTheWheel) {
    TimeWheel wheel;
    ASSERT_EQ(wheel.InitManualWheel(1, 8, true), 0);
    int runs = 0;
    // Added first, so it runs before "good" in the same slot; a throw that ended the walk would
    // leave "good" without its run.
    ASSERT_EQ(wheel.AddTask(1, "bad", [] { throw 1; }), 0);
    ASSERT_EQ(wheel.AddTask(1, "good", [&] { ++runs; }), 0);
    for (int i = 0; i < 4; ++i) wheel.tick();
    EXPECT_EQ(runs, 3);  // ticks 2, 3 and 4
}

TEST(TimeWheel, OwnThreadTicksAndStops) {
    TimeWheel wheel;
    std::mutex m;
    std::condition_variable cv;
    int runs = 0;
    ASSERT_EQ(wheel.InitTimerWheel(1, 16, true, std::chrono::milliseconds(2)), 0);
    ASSERT_EQ(wheel.AddTask(1, "fast", [&] {
                  std::lock_guard<std::mutex> lock(m);
                  ++runs;
                  cv.notify_all();
              }),
              0);
    {
        std::unique_lock<std::mutex> lock(m);
        // The 20 seconds are only an upper bound for a loaded machine; at 2 ms per tick the wait
        // normally ends far sooner.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return runs >= 3; }));
    }
    wheel.Stop();
    int after;
    {
        std::lock_guard<std::mutex> lock(m);
        // Stop has joined the thread, so from here only the manual tick can raise the count, by
        // one at most.
        after = runs;
    }
    wheel.tick();  // still usable by hand; the thread is gone
    // Locked only after tick(): the task takes m on this same thread, and a std::mutex must not be
    // locked twice by one thread.
    std::lock_guard<std::mutex> lock(m);
    EXPECT_LE(runs, after + 1);
}

}  // namespace
