#include "TimeWheel.h"
#include "crash_support.h"

TimeWheel::~TimeWheel() { Stop(); }

int TimeWheel::setUp(int interval_, int slotNum_, bool bCycleTask) {
    if (interval_ < 1 || slotNum_ < 1) return -1;
    std::lock_guard<std::mutex> lock(_mutex);
    if (slotNum > 0) return -1;  // set up once
    interval = interval_;
    slotNum = slotNum_;
    m_bCycleTask = bCycleTask;
    m_slots.assign(slotNum, {});
    return 0;
}

int TimeWheel::InitTimerWheel(int interval_, int slotNum_, bool bCycleTask, std::chrono::milliseconds unit) {
    if (unit.count() < 1) return -1;
    if (setUp(interval_, slotNum_, bCycleTask) != 0) return -1;
    unit_ = unit;
    thread_ = std::thread(&TimeWheel::timerLoop, this);
    return 0;
}

int TimeWheel::InitManualWheel(int interval_, int slotNum_, bool bCycleTask) {
    return setUp(interval_, slotNum_, bCycleTask);
}

int TimeWheel::placeTask(const std::shared_ptr<Task>& task, bool again) {
    int ticks = task->delay / interval;
    // Placed again with nothing to count down, a task would land in the list
    // being walked and run again in the same tick, forever.
    if (again && ticks < 1) ticks = 1;
    task->cycleNum = ticks / slotNum;
    int slot = (curIndex + ticks) % slotNum;
    m_slots[slot].push_back(task);
    m_timerMap.emplace(task->key, slot);  // an existing entry stays as it was
    return slot;
}

int TimeWheel::AddTask(int delay, const std::string& key, TaskFunc func) {
    if (delay < 0 || key.empty()) return -1;
    std::lock_guard<std::mutex> lock(_mutex);
    if (slotNum < 1) return -1;
    auto task = std::make_shared<Task>(Task{delay, 0, std::move(func), key});
    placeTask(task, false);
    return 0;
}

int TimeWheel::RemoveTask(const std::string& key) {
    if (key.empty()) return -1;
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = m_timerMap.find(key);
    if (it == m_timerMap.end()) return -1;
    m_slots[it->second].remove_if([&key](const std::shared_ptr<Task>& t) { return t->key == key; });
    m_timerMap.erase(it);
    return 0;
}

void TimeWheel::tick() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (slotNum < 1) return;
    auto& slot = m_slots[curIndex];
    std::vector<std::shared_ptr<Task>> again;
    for (auto it = slot.begin(); it != slot.end();) {
        std::shared_ptr<Task> task = *it;
        if (task->cycleNum >= 1) {
            --task->cycleNum;
            ++it;
            continue;
        }
        it = slot.erase(it);
        m_timerMap.erase(task->key);
        if (m_bCycleTask) again.push_back(task);
        if (task->exec) {
            try {
                task->exec();
            } catch (...) {
                // A failing task must not end the wheel's thread.
            }
        }
    }
    for (const auto& task : again) {
        // A task whose delay is a whole number of passes lands in the slot
        // being walked; that walk counts for it, as it would for any task
        // met there.
        if (placeTask(task, true) == curIndex && task->cycleNum >= 1) --task->cycleNum;
    }
    curIndex = (curIndex + 1) % slotNum;
}

void TimeWheel::timerLoop() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    const auto period = unit_ * interval;
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(stopMutex_);
    while (!stopping_) {
        if (stopCv_.wait_until(lock, next, [this] { return stopping_; })) break;
        lock.unlock();
        tick();
        lock.lock();
        next += period;
    }
}

void TimeWheel::Stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (thread_.joinable()) thread_.join();
}
