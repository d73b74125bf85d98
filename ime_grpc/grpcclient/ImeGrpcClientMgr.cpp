/*
 * Keeps one connection per registered client name up and moves messages both ways over it. A scan
 * thread replaces connections that are missing, broken or silent, and a new one enters the map
 * once its login is written. Outgoing messages pass through queue_ to the send thread, which
 * writes them or parks them per name until the connection is back. Incoming ones pass from the
 * reader threads through response_queue to the result thread, which calls the observers. Names and
 * messages may be added before GlobalInitalizeGrpc() starts the threads; after Stop() nothing runs
 * again.
 */
#include "ImeGrpcClientMgr.h"

#include <algorithm>
#include <exception>

#include "LinkLog.h"
#include "imeconfmgr.h"
#include "link_protocol.h"
#include "crash_support.h"

namespace {

// A command with no params, no data and no error, as the login and the heartbeat need.
ImeParamsBodyPtr plainMessage(const std::string& clientname, const char* command) {
    return std::make_shared<ImeParamsBody>(clientname, command, ImeGrpcParam(), std::string(), false, 0,
                                           std::string(), false);
}

}  // namespace

namespace GrpcClient {
ImeGrpcClientMgrI* GetImeGrpcClientMgrI() { return ImeGrpcClientMgr::instance(); }
}  // namespace GrpcClient

ImeGrpcClientMgr* ImeGrpcClientMgr::instance() {
    static ImeGrpcClientMgr mgr;
    return &mgr;
}

ImeGrpcClientMgr::ImeGrpcClientMgr(LinkTimings timings)
    : timings_(timings), queue_(timings.sendQueueLimit), response_queue(timings.resultQueueLimit) {}

ImeGrpcClientMgr::~ImeGrpcClientMgr() { Stop(); }

void ImeGrpcClientMgr::GlobalInitalizeGrpc() {
    // The wheel comes before the scan thread because reconnect() adds tasks to it. After Stop() no
    // thread may start here: a later Stop() returns early and would leave it unjoined, and
    // destroying a joinable std::thread ends the process.
    std::call_once(started_, [this] {
        if (stopping()) return;
        m_timeWheelObj.InitTimerWheel(1, timings_.wheelSlots, true, timings_.wheelUnit);
        scanThread_ = std::thread(&ImeGrpcClientMgr::grpcClientHeartbeat, this);
        sendThread_ = std::thread(&ImeGrpcClientMgr::asyncDataProcess, this);
        resultThread_ = std::thread(&ImeGrpcClientMgr::responseResultProc, this);
    });
}

void ImeGrpcClientMgr::Stop() {
    if (stopping_.exchange(true)) return;
    {
        // Taking the lock after the flag is set closes a gap: without it the notify could fall
        // between the scan thread's check of stopping() and its wait, and be lost until scanPeriod
        // runs out.
        std::lock_guard<std::mutex> lock(scanMutex_);
    }
    scanCv_.notify_all();
    // The null entries wake the send and result threads; both loops skip a null and check
    // stopping() again.
    queue_.pushAlways(nullptr);
    response_queue.pushAlways(nullptr);
    // The scan thread goes first: after it no connection is made or replaced.
    if (scanThread_.joinable()) scanThread_.join();
    // A write to a module that no longer reads (a stopped process) blocks
    // until its call ends: the calls are cancelled before the send thread is
    // joined, or it would never see the stop.
    std::vector<std::shared_ptr<ImeGrpcClient>> clients;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The clients are moved out and destroyed after unlocking, because DestroyGrpcSession
        // waits for a reader thread while the send thread may need m_mutex in clientFor().
        for (auto& kv : m_imeGrpcCliMap) {
            if (kv.second.client) clients.push_back(std::move(kv.second.client));
        }
        m_imeGrpcCliMap.clear();
    }
    for (const auto& client : clients) client->DestroyGrpcSession();
    for (std::thread* t : {&sendThread_, &resultThread_}) {
        if (t->joinable()) t->join();
    }
    // Heartbeat tasks may still fire up to this point; AsyncSendData() refuses them because
    // stopping() is set.
    m_timeWheelObj.Stop();
}

// Adds an entry with a null client and connects nothing itself: the next scan pass sees the null
// and calls reconnect(). An empty name gives -1.
int ImeGrpcClientMgr::NewGrpcClient(const std::string& clientname) {
    if (clientname.empty()) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_imeGrpcCliMap.count(clientname)) return 1;
    Entry entry;
    // Lets reconnect() notice a name removed and added again while it was connecting: it started
    // with generation 1, finds 2 in the map and discards its connection.
    entry.generation = nextGeneration_++;
    m_imeGrpcCliMap.emplace(clientname, std::move(entry));
    return 0;
}

void ImeGrpcClientMgr::RemoveGrpcClient(const std::string& clientname) {
    if (clientname.empty()) return;
    std::shared_ptr<ImeGrpcClient> client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_imeGrpcCliMap.find(clientname);
        if (it == m_imeGrpcCliMap.end()) return;
        client = std::move(it->second.client);
        // With the entry gone, a reconnect() still connecting this name finds no match and does
        // not install its client.
        m_imeGrpcCliMap.erase(it);
    }
    m_timeWheelObj.RemoveTask(clientname);
    if (client) client->DestroyGrpcSession();
}

bool ImeGrpcClientMgr::isConnected(const std::string& clientname) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_imeGrpcCliMap.find(clientname);
    // A client enters the map after its login was written, so true also means that the login went
    // out.
    return it != m_imeGrpcCliMap.end() && it->second.client && it->second.client->isConnected();
}

int ImeGrpcClientMgr::AsyncSendData(ImeParamsBody& body) {
    LINK_LOG_WARN("ImeGrpcClientMgr::AsyncSendData |  params.clientname:%s, params.command:%s", body.clientname.c_str(),
                  body.command.c_str());
    auto queued = std::make_shared<ImeParamsBody>(body);
    // Stamps the queued copy and leaves the caller's body alone. The stamp comes before the push,
    // so time spent in the queue and time spent parked both count towards the typing lifetime.
    typing::stamp(*queued, typing::nowMs());
    if (stopping() || !queue_.tryPush(queued)) {
        LINK_LOG_WARN("ImeGrpcClientMgr::AsyncSendData | send queue full or link stopped, cmd:%s dropped",
                      body.command.c_str());
        return -1;
    }
    return 0;
}

void ImeGrpcClientMgr::pushResult(const ImeParamsBodyPtr& body) {
    // Called by the reader threads and, for not-typed answers, by the send thread. When observers
    // are too slow and the queue fills up, the new message is lost.
    if (!response_queue.tryPush(body)) {
        LINK_LOG_WARN("ImeGrpcClientMgr::pushResult | result queue full, cmd:%s dropped", body->command.c_str());
    }
}

void ImeGrpcClientMgr::setNotify(GrpcClient::GrpcClientNotify* notify) {
    if (!notify) return;
    std::lock_guard<std::recursive_mutex> lock(notifyMutex_);
    notifiers_.push_back(notify);
}

void ImeGrpcClientMgr::removeNotify(GrpcClient::GrpcClientNotify* notify) {
    std::lock_guard<std::recursive_mutex> lock(notifyMutex_);
    // Takes out all registrations of this pointer if it was added more than once; an unknown
    // pointer changes nothing.
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notify), notifiers_.end());
}

void ImeGrpcClientMgr::notifyObservers(const std::function<void(GrpcClient::GrpcClientNotify*)>& call) {
    std::lock_guard<std::recursive_mutex> lock(notifyMutex_);
    // The loop runs over a copy because an observer may add or remove observers during its call,
    // which would invalidate iterators into notifiers_. One added during a round is first called
    // in the next.
    const std::vector<GrpcClient::GrpcClientNotify*> snapshot = notifiers_;
    for (GrpcClient::GrpcClientNotify* notify : snapshot) {
        // An observer may remove itself or another one from within its call.
        if (std::find(notifiers_.begin(), notifiers_.end(), notify) == notifiers_.end()) continue;
        // An exception leaving a thread function would end the process. Catching per observer also
        // lets the remaining ones get the message.
        try {
            call(notify);
        } catch (const std::exception& ex) {
            LINK_LOG_ERROR("ImeGrpcClientMgr::notifyObservers | observer threw: %s", ex.what());
        }
    }
}

std::shared_ptr<ImeGrpcClient> ImeGrpcClientMgr::clientFor(const std::string& name, bool* registered) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_imeGrpcCliMap.find(name);
    *registered = it != m_imeGrpcCliMap.end();
    // The returned shared_ptr keeps the client alive after the lock is released, even if the name
    // is removed meanwhile. A null client with *registered true means wait; *registered false
    // means drop.
    return *registered ? it->second.client : nullptr;
}

void ImeGrpcClientMgr::grpcClientHeartbeat() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    while (!stopping()) {
        std::vector<std::pair<std::string, uint64_t>> due;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const int64_t now = typing::nowMs();
            for (const auto& kv : m_imeGrpcCliMap) {
                const auto& client = kv.second.client;
                // Heartbeat answers also move getStartTime() forward, so silence means that not
                // even those arrive. With the default limit of 5000000 ms, a connection last heard
                // from 5000001 ms ago is rebuilt, one at exactly 5000000 ms is kept.
                const bool needed = !client || !client->isConnected() ||
                                    now - client->getStartTime() > timings_.silenceLimit.count();
                if (needed) due.emplace_back(kv.first, kv.second.generation);
            }
        }
        for (const auto& d : due) {
            // Names are reconnected one after another and an attempt may last up to connectWait,
            // so a stop is checked between them.
            if (stopping()) break;
            reconnect(d.first, d.second);
        }
        std::unique_lock<std::mutex> lock(scanMutex_);
        scanCv_.wait_for(lock, timings_.scanPeriod, [this] { return stopping(); });
    }
}

void ImeGrpcClientMgr::reconnect(const std::string& name, uint64_t generation) {
    // Comes before the generation check, so an observer that removes the name in this call ends
    // the attempt below.
    notifyObservers([&name](GrpcClient::GrpcClientNotify* n) { n->onDisConnect(name); });

    std::shared_ptr<ImeGrpcClient> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_imeGrpcCliMap.find(name);
        if (it == m_imeGrpcCliMap.end() || it->second.generation != generation) return;
        // Leaves a null client in the entry, so the send thread parks this name's messages until
        // the new connection is installed.
        old = std::move(it->second.client);
    }
    // Without this the old task would go on queueing heartbeats for a name that has no connection.
    m_timeWheelObj.RemoveTask(name);
    if (old) old->DestroyGrpcSession();
    old.reset();

    // Read before every attempt: a module restarted on another port (with a
    // new token) is found at the next pass.
    const ImeServerInfo server = ImeConfMgr::instance()->loadServerInfo();
    auto client = std::make_shared<ImeGrpcClient>(name, [this](const ImeParamsBodyPtr& body) { pushResult(body); });
    // Port 0 skips the attempt and counts as a failure. Passing stopping_ lets Stop() cut the wait
    // for the module short.
    bool connected = server.port != 0 &&
                     client->CreateGrpcSession("127.0.0.1:" + std::to_string(server.port), server.token,
                                               timings_.connectWait, &stopping_) == 0;
    // The login goes first, so the module can address its answers to this
    // connection before it sees any request written on it.
    if (connected) {
        // The client is not in the map yet, so the send thread cannot reach it; this is what keeps
        // the login ahead of other messages.
        ImeParamsBodyPtr login = plainMessage(name, companion::kCmdLogin);
        connected = client->AsyncSendData(*login);
    }
    if (!connected) {
        client->DestroyGrpcSession();
        // There is no retry here: the entry still has a null client, so the next scan pass tries
        // again.
        notifyObservers([&name](GrpcClient::GrpcClientNotify* n) { n->onConnect(name); });
        return;
    }

    bool installed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_imeGrpcCliMap.find(name);
        if (it != m_imeGrpcCliMap.end() && it->second.generation == generation) {
            it->second.client = client;
            installed = true;
        }
    }
    if (!installed) {  // removed while connecting
        client->DestroyGrpcSession();
        return;
    }
    // The delay counts wheel units: by default 1000 units of 1000 ms, a heartbeat about every 1000
    // s, so five fit into the silence limit of 5000 s. The task queues its message instead of
    // writing it, so a blocked write cannot hold up the timer thread.
    m_timeWheelObj.AddTask(timings_.heartbeatDelay, name, [this, name] {
        ImeParamsBodyPtr heartbeat = plainMessage(name, companion::kCmdHeartbeat);
        AsyncSendData(*heartbeat);
    });
}

bool ImeGrpcClientMgr::dropIfStale(const ImeParamsBodyPtr& body) {
    if (!typing::isTypingCommand(body->command)) return false;
    const int64_t now = typing::nowMs();
    if (!typing::expired(typing::actedAtMs(*body, now), now, timings_.typingLifetime)) return false;
    LINK_LOG_WARN("ImeGrpcClientMgr::asyncDataProcess | clientname:%s, cmd:%s, not written in time, dropped",
                  body->clientname.c_str(), body->command.c_str());
    // The answer takes the same queue as received messages, so observers get it on the result
    // thread.
    pushResult(std::make_shared<ImeParamsBody>(
        typing::notTypedAnswer(*body, body->clientname, "no connection to the input method in time")));
    return true;
}

void ImeGrpcClientMgr::asyncDataProcess() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    // Messages whose connection is not up yet, per name and in order. Only
    // this thread touches them.
    std::unordered_map<std::string, std::deque<ImeParamsBodyPtr>> parked;
    size_t parkedCount = 0;
    auto park = [&](ImeParamsBodyPtr body) {
        // Counts the parked messages of all names together, apart from queue_, which has a limit
        // of its own.
        if (parkedCount >= timings_.sendQueueLimit) {
            LINK_LOG_WARN("ImeGrpcClientMgr::asyncDataProcess | clientname:%s, cmd:%s, too many waiting, dropped",
                          body->clientname.c_str(), body->command.c_str());
            return;
        }
        parked[body->clientname].push_back(std::move(body));
        ++parkedCount;
    };

    while (!stopping()) {
        for (auto it = parked.begin(); it != parked.end();) {
            bool registered = false;
            std::shared_ptr<ImeGrpcClient> client = clientFor(it->first, &registered);
            auto& waiting = it->second;
            if (!registered) {
                LINK_LOG_WARN("ImeGrpcClientMgr::asyncDataProcess | clientname:%s removed, %zu messages dropped",
                              it->first.c_str(), waiting.size());
                parkedCount -= waiting.size();
                waiting.clear();
            }
            // Looks through the whole list, not just the front: a stale "commit" may stand behind
            // a "process" that does not expire. It runs before writing, so late typing is not sent
            // even if the connection is back.
            for (auto body = waiting.begin(); body != waiting.end();) {
                if (!dropIfStale(*body)) {
                    ++body;
                    continue;
                }
                body = waiting.erase(body);
                --parkedCount;
            }
            // A message is removed after its write succeeded; a failed one stays at the front,
            // which keeps the order for the next try.
            while (client && !waiting.empty() && client->AsyncSendData(*waiting.front())) {
                waiting.pop_front();
                --parkedCount;
            }
            // Names with nothing left must go, because the direct write below is allowed only for
            // names absent from parked.
            it = waiting.empty() ? parked.erase(it) : std::next(it);
        }

        ImeParamsBodyPtr body;
        // While messages wait for a connection, look again after a pause
        // instead of spinning on them.
        if (!queue_.popFor(body, timings_.sendRetry) || !body) continue;
        if (dropIfStale(body)) continue;
        bool registered = false;
        std::shared_ptr<ImeGrpcClient> client = clientFor(body->clientname, &registered);
        if (!registered) {
            LINK_LOG_WARN("ImeGrpcClientMgr::asyncDataProcess | clientname:%s is not registered, cmd:%s dropped",
                          body->clientname.c_str(), body->command.c_str());
            continue;
        }
        // A new message may not overtake parked ones: if "1" is parked and the connection has just
        // come up, "2" is parked behind it and both are written in the next round.
        if (parked.count(body->clientname) == 0 && client && client->AsyncSendData(*body)) continue;
        park(std::move(body));
    }
}

void ImeGrpcClientMgr::responseResultProc() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    while (!stopping()) {
        ImeParamsBodyPtr body;
        if (!response_queue.popFor(body, std::chrono::milliseconds(200)) || !body) continue;
        LINK_LOG_DEBUG(
            "ImeGrpcClientMgr::responseResultProc | response->clientname:%s, response->command:%s ,response->response:%d, "
            "response->data:%s",
            body->clientname.c_str(), body->command.c_str(), body->response ? 1 : 0, body->data.c_str());
        // Observers get the same body object by reference, so a change made by one is seen by
        // those called after it.
        notifyObservers([&body](GrpcClient::GrpcClientNotify* n) {
            if (body->response)
                n->onResponse(*body);
            else
                n->onNotify(*body);
        });
    }
}
