// The link manager behind GrpcClient::ImeGrpcClientMgrI: one connection per
// client name, (re)connected by a scan thread, logged in, kept alive by
// heartbeats from a timer wheel; a send thread writes queued messages and a
// result thread hands received ones to the observers. Typing requests are
// stamped when queued and dropped, answered as not typed, when they cannot
// be written within their lifetime (typing_stamp.h); other messages wait.
//
// Threads: scan, send, result, the wheel's timer thread, one reader per
// connected name. Stop() (also run by the destructor) ends and joins them all.
// Locks: m_mutex guards the client map only; it is never held while
// connecting, writing or calling an observer. notifyMutex_ (recursive) guards
// the observers and is held while one is called, so removeNotify() waits for
// a call in progress. Order: notifyMutex_, then m_mutex, then the wheel's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BoundedQueue.h"
#include "ImeGrpcClient.h"
#include "ImeGrpcClientMgrI.h"
#include "TimeWheel.h"
#include "typing_stamp.h"

// Every timing of the link. Programs use the defaults; tests shorten them.
struct LinkTimings {
    std::chrono::milliseconds scanPeriod{100};        // connection upkeep
    std::chrono::milliseconds connectWait{5000};      // one connection attempt at most
    std::chrono::milliseconds silenceLimit{5000000};  // nothing received for longer: reconnect
    int heartbeatDelay = 1000;                        // wheel units between heartbeats
    std::chrono::milliseconds wheelUnit{1000};        // one wheel unit (one tick)
    int wheelSlots = 600;
    std::chrono::milliseconds sendRetry{100};         // retry of messages waiting for their connection
    size_t sendQueueLimit = 4096;                     // messages waiting to be written, all names together
    size_t resultQueueLimit = 4096;                   // received messages waiting for the observers
    std::chrono::milliseconds typingLifetime = typing::kLifetime;  // "commit"/"fakekey" not written by then: dropped
};

class ImeGrpcClientMgr : public GrpcClient::ImeGrpcClientMgrI {
public:
    // The process-wide manager (GrpcClient::GetImeGrpcClientMgrI).
    static ImeGrpcClientMgr* instance();

    explicit ImeGrpcClientMgr(LinkTimings timings = LinkTimings());
    ~ImeGrpcClientMgr();
    ImeGrpcClientMgr(const ImeGrpcClientMgr&) = delete;
    ImeGrpcClientMgr& operator=(const ImeGrpcClientMgr&) = delete;

    int NewGrpcClient(const std::string& clientname) override;
    void GlobalInitalizeGrpc() override;
    int AsyncSendData(ImeParamsBody& body) override;
    void setNotify(GrpcClient::GrpcClientNotify* notify) override;
    void RemoveGrpcClient(const std::string& clientname) override;
    void removeNotify(GrpcClient::GrpcClientNotify* notify) override;

    // A received message for the observers (from the reader threads).
    void pushResult(const ImeParamsBodyPtr& body);

    // True when `clientname` has a connected, logged-in stream.
    bool isConnected(const std::string& clientname);
    // Messages queued and not yet taken by the send thread.
    size_t waitingToSend() const { return queue_.sizeApprox(); }

    // Ends and joins every thread and closes every connection. Idempotent;
    // the manager cannot be started again.
    void Stop();

private:
    struct Entry {
        std::shared_ptr<ImeGrpcClient> client;  // null until the first connection
        uint64_t generation = 0;               // tells a re-registered name from the old one
    };

    void grpcClientHeartbeat();  // scan thread
    void asyncDataProcess();     // send thread
    void responseResultProc();   // result thread
    void reconnect(const std::string& name, uint64_t generation);
    // Typing that waited too long for its connection: dropped, and the
    // observers get the not-typed answer. True when `body` was dropped.
    bool dropIfStale(const ImeParamsBodyPtr& body);
    std::shared_ptr<ImeGrpcClient> clientFor(const std::string& name, bool* registered);
    void notifyObservers(const std::function<void(GrpcClient::GrpcClientNotify*)>& call);
    bool stopping() const { return stopping_.load(); }

    const LinkTimings timings_;

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_imeGrpcCliMap;
    uint64_t nextGeneration_ = 1;

    BoundedQueue<ImeParamsBodyPtr> queue_;          // send queue
    BoundedQueue<ImeParamsBodyPtr> response_queue;  // result queue
    TimeWheel m_timeWheelObj;

    std::recursive_mutex notifyMutex_;
    std::vector<GrpcClient::GrpcClientNotify*> notifiers_;

    std::once_flag started_;
    std::atomic<bool> stopping_{false};
    std::mutex scanMutex_;
    std::condition_variable scanCv_;  // wakes the scan thread early (new name, stop)

    // Declared last: joined by Stop() before the members they use go away.
    std::thread scanThread_;
    std::thread sendThread_;
    std::thread resultThread_;
};
