// A coarse timer: a ring of slots advanced one slot per tick. Each task is
// keyed by a name so it can be removed again. The link manager uses one for
// its heartbeats (1 s ticks, 600 slots, repeating).
//
// A task added with a delay of d ticks runs at the (d + 1)-th tick after it
// was added; on a repeating wheel then every d ticks. On a repeating wheel a
// delay shorter than one tick runs the task once per tick.
//
// Tasks run on the ticking thread while the wheel's lock is held: a task must
// return quickly and must not call AddTask or RemoveTask of its own wheel.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

typedef std::function<void()> TaskFunc;

struct Task {
    int delay;     // in wheel time units, as given to AddTask
    int cycleNum;  // passes of the ring still to wait before running
    TaskFunc exec;
    std::string key;
};

class TimeWheel {
public:
    TimeWheel() = default;
    ~TimeWheel();
    TimeWheel(const TimeWheel&) = delete;
    TimeWheel& operator=(const TimeWheel&) = delete;

    // Sets the wheel up and starts its thread, which ticks every `interval`
    // time units (`unit` long each; seconds unless a test shortens them).
    // -1 for an interval or slot count below 1, or a wheel set up before.
    int InitTimerWheel(int interval, int slotNum, bool bCycleTask,
                       std::chrono::milliseconds unit = std::chrono::seconds(1));
    // Sets the wheel up without a thread: the owner calls tick() itself.
    int InitManualWheel(int interval, int slotNum, bool bCycleTask);

    // -1 for a negative delay, an empty key or a wheel not set up.
    int AddTask(int delay, const std::string& key, TaskFunc func);
    // -1 for an empty key or a key that is not recorded.
    int RemoveTask(const std::string& key);

    // One step of the ring: runs what is due in the current slot.
    void tick();

    // Ends and joins the ticking thread; tasks no longer run. Idempotent.
    void Stop();

private:
    int setUp(int interval, int slotNum, bool bCycleTask);
    // Both need _mutex held. placeTask returns the slot it used.
    int placeTask(const std::shared_ptr<Task>& task, bool again);
    void timerLoop();

    std::vector<std::list<std::shared_ptr<Task>>> m_slots;
    std::unordered_map<std::string, int> m_timerMap;  // key -> slot it was put in
    std::mutex _mutex;                                 // guards the slots, the map and curIndex
    int interval = 0;
    int curIndex = 0;
    int slotNum = 0;
    bool m_bCycleTask = false;

    std::chrono::milliseconds unit_{1000};
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;  // guarded by stopMutex_
    // Declared last: started by InitTimerWheel, joined by Stop before the
    // members it uses go away.
    std::thread thread_;
};
