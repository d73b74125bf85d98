#include "BoostThreadEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every command it runs. Codes 90 and up are gates: the worker
// stops at a gate until the test opens it, so a test can hold the worker
// at a known point of a pass.
class Recorder : public CBoostThreadEx {
public:
    explicit Recorder(bool swap) : CBoostThreadEx(swap, 10) {}
    ~Recorder() override { Stop(); }

    std::function<void(Recorder&)> onCommand;

    std::vector<std::string> waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return seen_.size() >= n; });
        return seen_;
    }
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> g(m_);
        return seen_;
    }
    void waitAtGate(int gate) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return reached_[gate]; });
    }
    void open(int gate) {
        {
            std::lock_guard<std::mutex> g(m_);
            opened_[gate] = true;
        }
        cv_.notify_all();
    }

protected:
    void ProcessCommand(const CBoostThreadExCommand& cmd) override {
        const int code = static_cast<int>(cmd.nCmd);
        if (code >= 90) {
            std::unique_lock<std::mutex> lock(m_);
            reached_[code] = true;
            cv_.notify_all();
            cv_.wait(lock, [&] { return opened_[code]; });
            return;
        }
        const auto text = boost::any_cast<boost::shared_ptr<std::string>>(cmd.anyParam);
        if (onCommand) onCommand(*this);
        std::lock_guard<std::mutex> g(m_);
        seen_.push_back(std::to_string(code) + ":" + *text);
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::string> seen_;
    std::map<int, bool> reached_;
    std::map<int, bool> opened_;
};

void post(Recorder& r, uint32_t code, const std::string& text) {
    r.PostCommand(code, boost::shared_ptr<std::string>(new std::string(text)));
}

void gate(Recorder& r, uint32_t code) { r.PostCommand(code, boost::shared_ptr<int>(new int(0))); }

TEST(BoostThreadEx, RunsCommandsInPostingOrderWithTheirParameters) {
    for (bool swap : {true, false}) {
        Recorder r(swap);
        post(r, 1, "a");
        post(r, 2, "b");
        post(r, 1, "c");
        EXPECT_EQ(r.waitFor(3), (std::vector<std::string>{"1:a", "2:b", "1:c"})) << swap;
    }
}

TEST(BoostThreadEx, SwapModeClearDropsOnlyWhatIsStillQueued) {
    Recorder r(true);
    gate(r, 90);
    r.waitAtGate(90);  // pass 1 holds only gate 90
    gate(r, 91);
    post(r, 1, "taken");
    r.open(90);
    r.waitAtGate(91);  // pass 2 took gate 91 and "taken" together
    post(r, 2, "queued");
    r.ClearCommand();
    post(r, 3, "after");
    r.open(91);
    EXPECT_EQ(r.waitFor(2), (std::vector<std::string>{"1:taken", "3:after"}));
}

TEST(BoostThreadEx, StopJoinsAndDropsPendingCommands) {
    Recorder r(false);
    gate(r, 90);
    post(r, 1, "never");
    r.waitAtGate(90);
    std::thread stopper([&] { r.Stop(); });
    while (!r.IsStopping()) std::this_thread::yield();
    r.open(90);
    stopper.join();  // returns only once the worker has ended
    post(r, 2, "after stop");
    r.Stop();  // a second stop is harmless
    EXPECT_TRUE(r.seen().empty());
}

// Counts worker threads that have ended: a thread-local object's destructor
// runs as its thread exits, before a join of that thread returns. The pause
// makes a destructor that does not wait return well before the count moves.
std::atomic<int> workersEnded{0};
struct EndOfWorker {
    ~EndOfWorker() {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++workersEnded;
    }
};

TEST(BoostThreadEx, DestroyingTheOwnerEndsItsThread) {
    workersEnded = 0;
    for (int i = 0; i < 20; ++i) {
        {
            Recorder r(i % 2 == 0);
            r.onCommand = [](Recorder&) {
                thread_local EndOfWorker mark;
            };
            post(r, 1, "x");
            r.waitFor(1);
        }
        // No thread runs on into freed memory: the worker has ended.
        EXPECT_EQ(workersEnded.load(), i + 1) << "owner " << i;
    }
}

TEST(BoostThreadEx, StopFromInsideACommand) {
    Recorder r(true);
    r.onCommand = [](Recorder& self) { self.Stop(); };
    post(r, 1, "stops");
    post(r, 2, "dropped");
    r.waitFor(1);
    r.Stop();
    EXPECT_EQ(r.seen(), (std::vector<std::string>{"1:stops"}));
}

}  // namespace
