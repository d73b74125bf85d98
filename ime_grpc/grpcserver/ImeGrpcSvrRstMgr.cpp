/*
 * Ties together the companion server's life cycle, the register of logged-in clients and the
 * traffic in both directions. A request goes from its stream's gRPC thread into the inbound queue,
 * where a process thread takes it and hands it to the observer. An answer goes the other way
 * through AsyncSendData, which finds the newest stream of the client name and queues the message
 * there. Starting builds queue, process threads and gRPC server in that order; stopping ends the
 * gRPC server first, so that nothing pushes into a queue being torn down.
 */
#include "ImeGrpcSvrRstMgr.h"

#include <unistd.h>

#include <algorithm>
#include <exception>

#include "ImeNetMgr.h"
#include "LinkLog.h"
#include "ParamCodec.h"
#include "ServerToken.h"
#include "imeconfmgr.h"
#include "link_protocol.h"
#include "crash_support.h"

namespace {
const int kStartTries = 3;
}

namespace GrpcServer {
ImeGrpcServerMgrI* GetImeGrpcServerMgrI() { return ImeGrpcSvrRstMgr::instance(); }
}  // namespace GrpcServer

ImeGrpcSvrRstMgr* ImeGrpcSvrRstMgr::instance() {
    static ImeGrpcSvrRstMgr mgr;
    return &mgr;
}

ImeGrpcSvrRstMgr::ImeGrpcSvrRstMgr(ServerOptions options) : options_(options) {}

ImeGrpcSvrRstMgr::~ImeGrpcSvrRstMgr() { destroy(); }

int ImeGrpcSvrRstMgr::initalize() {
    std::lock_guard<std::mutex> life(lifeMutex_);
    // A non-null queue marks a running server. stopThreads() clears it, so initalize() may be
    // called again after a failed start or a destroy().
    if (result_queue) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::initalize | already serving on port %d", port_.load());
        return -1;
    }
    const std::string token = companion::makeServerToken();
    if (token.empty()) {
        LINK_LOG_ERROR("ImeGrpcSvrRstMgr::initalize | no random token, the server does not start");
        return -2;
    }

    // The queue and its threads exist before the first stream can arrive.
    m_cpu_cnt = options_.processThreads;
    // With processThreads at 0 and 8 processors online, 8 threads start; a sysconf result of -1 or
    // 0 gives 2.
    if (m_cpu_cnt <= 0) {
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        m_cpu_cnt = online > 0 ? static_cast<int>(online) : 2;
    }
    result_queue = std::make_unique<OrderedRequestQueue>(options_.inboundLimit);
    for (int i = 0; i < m_cpu_cnt; ++i) process_thread.emplace_back(&ImeGrpcSvrRstMgr::process, this);

    // The free-port probe and the bind are two steps; another program may
    // take the port in between, so a failed bind gets a fresh port.
    int port = 0;
    for (int attempt = 0; attempt < kStartTries && !svr; ++attempt) {
        port = ImeNetMgr::instance()->getInvalidLocalPort();
        if (port == 0) break;
        auto server = std::make_unique<ImeGrpcSvr>(this, options_.stream);
        if (server->startGrpcServer(port, options_.grpcThreads, token) == 0) svr = std::move(server);
    }
    if (!svr) {
        LINK_LOG_ERROR("ImeGrpcSvrRstMgr::initalize | the companion server could not start (last port %d)", port);
        stopThreads();
        return -3;
    }

    // Published only once the server listens, so a client never reads a port
    // that nothing serves, and a failed start publishes nothing.
    std::string error;
    if (ImeConfMgr::instance()->saveServerInfo(port, token, &error) != 0) {
        LINK_LOG_ERROR("ImeGrpcSvrRstMgr::initalize | cannot write the port file: %s", error.c_str());
        stopThreads();
        return kPortFileNotWritten;
    }
    // Set last, so that destroy() removes port file entries only after a start that published
    // them.
    port_ = port;
    LINK_LOG_INFO("ImeGrpcSvrRstMgr::initalize | serving on 127.0.0.1:%d with %d process threads", port, m_cpu_cnt);
    return 0;
}

// Runs under lifeMutex_, for a failed start as well as for destroy(). The joins wait for requests
// in progress, so destroy() may not be called from an observer callback on a process thread, which
// would wait for itself.
void ImeGrpcSvrRstMgr::stopThreads() {
    if (svr) svr->stopGrpcServer();  // every stream closes; nothing is pushed after this
    if (result_queue) {
        const size_t dropped = result_queue->close();
        if (dropped) LINK_LOG_WARN("ImeGrpcSvrRstMgr::destroy | %zu requests dropped", dropped);
    }
    for (auto& t : process_thread) {
        if (t.joinable()) t.join();
    }
    process_thread.clear();
    // Freed only after the joins, because process() keeps a raw pointer to the queue.
    result_queue.reset();
    svr.reset();
}

int ImeGrpcSvrRstMgr::destroy() {
    std::lock_guard<std::mutex> life(lifeMutex_);
    if (!result_queue) return 0;
    stopThreads();
    const int port = port_.exchange(0);
    if (port) ImeConfMgr::instance()->removeServerInfo(port);
    LINK_LOG_INFO("ImeGrpcSvrRstMgr::destroy | stopped");
    return 0;
}

void ImeGrpcSvrRstMgr::setServerFlag(const std::string& flag) {
    std::lock_guard<std::mutex> lock(flagMutex_);
    serverFlag_ = flag;
}

std::string ImeGrpcSvrRstMgr::serverFlag() {
    std::lock_guard<std::mutex> lock(flagMutex_);
    return serverFlag_;
}

// Does not wait for a call in progress: a thread that has already loaded the old pointer may still
// use it after this returns. Once destroy() has returned, no server thread uses it.
void ImeGrpcSvrRstMgr::setNotify(GrpcServer::GrpcServerNotify* notify) { grpcResultHandler_ = notify; }

bool ImeGrpcSvrRstMgr::isLoggedIn(const std::string& clientname) {
    std::lock_guard<std::mutex> lock(clientMgrMutex);
    return clientMgr.count(clientname) != 0;
}

int ImeGrpcSvrRstMgr::AsyncSendData(ImeParamsBody& body) {
    try {
        std::shared_ptr<StreamSession> session;
        {
            std::lock_guard<std::mutex> lock(clientMgrMutex);
            auto it = clientMgr.find(body.clientname);
            // The shared pointer keeps the session alive once the lock is released, even if its
            // stream closes before the enqueue below.
            if (it != clientMgr.end() && !it->second.empty()) session = it->second.back();
        }
        if (!session) {
            LINK_LOG_WARN("ImeGrpcSvrRstMgr::AsyncSendData | clientname:%s, stream:NULL", body.clientname.c_str());
            return GrpcServer::GrpcServerError_clientNotLogin;
        }
        Wenlora::WenloraParam msg;
        companion::bodyToMessage(body, serverFlag(), &msg);
        if (!session->enqueue(std::move(msg))) {
            LINK_LOG_WARN("ImeGrpcSvrRstMgr::AsyncSendData | clientname:%s, cmd:%s, queue full or stream broken, dropped",
                          body.clientname.c_str(), body.command.c_str());
            return -1;
        }
        return 0;
    } catch (const std::exception& ex) {
        LINK_LOG_ERROR("ImeGrpcSvrRstMgr::AsyncSendData | exception ex:%s", ex.what());
        return -1;
    }
}

bool ImeGrpcSvrRstMgr::onStreamConnected(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) {
    if (clientname.empty()) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::onStreamConnected | login without a client name refused");
        return false;
    }
    // A stream keeps its first name, since clientMgrRevert holds one name per stream id. Logging
    // in again under the same name is allowed.
    if (!stream->loginName().empty() && stream->loginName() != clientname) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::onStreamConnected | stream of %s may not log in as %s",
                      stream->loginName().c_str(), clientname.c_str());
        return false;
    }
    std::lock_guard<std::mutex> presence(presenceMutex_);
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(clientMgrMutex);
        // operator[] adds an empty list for a new name, which is how a first login shows. The list
        // is filled before the lock is released and onStreamClosed() erases emptied ones, so a
        // name in the map has at least one stream, as isLoggedIn() relies on.
        auto& streams = clientMgr[clientname];
        first = streams.empty();
        // If streams 1 and 2 log in under one name, the list is 1, 2 and sends go to 2. If 1 logs
        // in again, the list becomes 2, 1 and sends go to 1.
        streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
        streams.push_back(stream);  // the last login wins
        clientMgrRevert[stream->id()] = clientname;
    }
    stream->setLoginName(clientname);
    LINK_LOG_INFO("ImeGrpcSvrRstMgr::onStreamConnected | clientname:%s, stream:%llu, peer:%s", clientname.c_str(),
                  static_cast<unsigned long long>(stream->id()), stream->peer().c_str());
    if (first) notifyPresence(clientname, true);
    return true;
}

void ImeGrpcSvrRstMgr::onStreamClosed(const std::shared_ptr<StreamSession>& stream) {
    std::lock_guard<std::mutex> presence(presenceMutex_);
    std::string name;
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(clientMgrMutex);
        auto rev = clientMgrRevert.find(stream->id());
        // A stream that never logged in, or was already removed, has no entry and causes no
        // notice.
        if (rev == clientMgrRevert.end()) return;
        name = rev->second;
        clientMgrRevert.erase(rev);
        auto it = clientMgr.find(name);
        if (it != clientMgr.end()) {
            auto& streams = it->second;
            streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
            // With streams 1, 2 under the name, closing 2 leaves 1 to receive the sends and no
            // notice goes out; closing 1 then empties the list and the name is reported gone. Read
            // before the erase, which destroys the list that `streams` refers to.
            last = streams.empty();
            if (last) clientMgr.erase(it);
        }
    }
    LINK_LOG_INFO("ImeGrpcSvrRstMgr::onStreamClosed | clientname:%s, stream:%llu", name.c_str(),
                  static_cast<unsigned long long>(stream->id()));
    if (last) notifyPresence(name, false);
}

// A notice with no observer set is lost: one set later is not told of names already logged in.
// Standard exceptions end here, so they do not unwind into the stream's thread.
void ImeGrpcSvrRstMgr::notifyPresence(const std::string& clientname, bool present) {
    if (GrpcServer::GrpcServerNotify* handler = grpcResultHandler_.load()) {
        try {
            handler->onClientPresence(clientname, present);
        } catch (const std::exception& e) {
            LINK_LOG_ERROR("ImeGrpcSvrRstMgr::notifyPresence | clientname:%s, exception:%s", clientname.c_str(),
                           e.what());
        }
    }
}

void ImeGrpcSvrRstMgr::onHeartbeat(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) {
    // Compared with the stream's own login name, so the registry lock is not needed. A mismatch
    // gets no answer.
    if (stream->loginName().empty() || stream->loginName() != clientname) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::onHeartbeat | clientname:%s is not logged in on this stream", clientname.c_str());
        return;
    }
    // Answered on the stream it came from: that is the connection whose
    // liveness the client measures.
    ImeParamsBody answer(clientname, companion::kCmdHeartbeat, ImeGrpcParam(), std::string(), true, 0, std::string(),
                         false);
    Wenlora::WenloraParam msg;
    companion::bodyToMessage(answer, serverFlag(), &msg);
    if (!stream->enqueue(std::move(msg))) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::onHeartbeat | clientname:%s, answer dropped", clientname.c_str());
    }
}

void ImeGrpcSvrRstMgr::onRequest(const std::shared_ptr<StreamSession>& stream, ImeParamsBodyPtr body) {
    const std::string name = body->clientname;
    const std::string command = body->command;
    // Read without lifeMutex_: the queue is created before the gRPC server starts and freed after
    // it has stopped, so it outlives the stream handlers that call this.
    OrderedRequestQueue* queue = result_queue.get();
    if (!queue || !queue->push(stream->id(), std::move(body))) {
        LINK_LOG_WARN("ImeGrpcSvrRstMgr::push | clientname:%s, cmd:%s, inbound queue full, dropped", name.c_str(),
                      command.c_str());
    }
}

void ImeGrpcSvrRstMgr::process() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    OrderedRequestQueue* queue = result_queue.get();
    uint64_t sender = 0;
    ImeParamsBodyPtr body;
    while (queue->take(&sender, &body)) {
        // Loaded anew for each request, so a change by setNotify() applies from the next one
        // taken.
        GrpcServer::GrpcServerNotify* handler = grpcResultHandler_.load();
        if (body && handler) {
            try {
                if (body->response)
                    handler->onResponse(*body);
                else
                    handler->onNotify(*body);
            } catch (const std::exception& ex) {
                LINK_LOG_ERROR("ImeGrpcSvrRstMgr::process | clientname:%s, cmd:%s, exception:%s",
                               body->clientname.c_str(), body->command.c_str(), ex.what());
            }
        }
        // Reached after a normal return, a missing observer or a logged exception alike, so each
        // take() is matched by one done(). The body is freed first, while the sender still counts
        // as busy.
        body.reset();
        queue->done(sender);
    }
}
