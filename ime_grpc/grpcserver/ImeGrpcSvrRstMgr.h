// The module's companion server: the gRPC server, the registry of logged-in
// client names, the inbound queue with its process threads, and the way
// answers reach each client's stream.
//
// Threads: the gRPC threads (one per open stream) read and report; the
// process threads hand requests to the observer, in order per sender; one
// writer per stream (StreamSession) writes. destroy() ends all of them.
// Locks: clientMgrMutex guards the registry only and is never held while a
// stream is written or an observer runs; it is taken after any lock of the
// observer, never before one. presenceMutex_ keeps a name's logins and
// logouts in order on their way to the observer: it is held around the
// registry change and the observer's onClientPresence, and taken before
// clientMgrMutex.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ImeGrpcServerMgrI.h"
#include "ImeGrpcSvr.h"
#include "OrderedRequestQueue.h"
#include "StreamStatusNotify.h"

struct ServerOptions {
    int processThreads = 0;     // 0: one per online processor (2 when that reads 0)
    // At most this many gRPC threads. Each open stream holds one (two of
    // them poll), so this bounds the open streams: far above the handful
    // the companion programs hold, a pad reconnecting included.
    int grpcThreads = 256;
    size_t inboundLimit = 4096; // requests waiting for the process threads
    StreamLimits stream;        // per-client answer queue
};

class ImeGrpcSvrRstMgr : public GrpcServer::ImeGrpcServerMgrI, public StreamStatusNotify {
public:
    // The module's server (GrpcServer::GetImeGrpcServerMgrI).
    static ImeGrpcSvrRstMgr* instance();

    explicit ImeGrpcSvrRstMgr(ServerOptions options = ServerOptions());
    ~ImeGrpcSvrRstMgr();  // destroy()
    ImeGrpcSvrRstMgr(const ImeGrpcSvrRstMgr&) = delete;
    ImeGrpcSvrRstMgr& operator=(const ImeGrpcSvrRstMgr&) = delete;

    int initalize() override;
    int destroy() override;
    void setServerFlag(const std::string& flag) override;
    int AsyncSendData(ImeParamsBody& body) override;
    void setNotify(GrpcServer::GrpcServerNotify* notify) override;

    // The port being served, 0 when not running.
    int port() const { return port_.load(); }
    // Number of process threads started by initalize().
    int processThreadCount() const { return m_cpu_cnt; }
    // True when a stream is logged in under `clientname`.
    bool isLoggedIn(const std::string& clientname);

    // StreamStatusNotify
    bool onStreamConnected(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) override;
    void onStreamClosed(const std::shared_ptr<StreamSession>& stream) override;
    void onHeartbeat(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) override;
    void onRequest(const std::shared_ptr<StreamSession>& stream, ImeParamsBodyPtr body) override;

private:
    void process();
    void stopThreads();
    std::string serverFlag();

    const ServerOptions options_;

    // The observer hears of a name's first login and last logout.
    void notifyPresence(const std::string& clientname, bool present);

    std::mutex presenceMutex_;
    std::mutex clientMgrMutex;
    // Streams logged in under each name, oldest first; the last one gets what
    // is sent to the name. When it closes, the newest remaining one does.
    std::map<std::string, std::vector<std::shared_ptr<StreamSession>>> clientMgr;
    std::map<uint64_t, std::string> clientMgrRevert;  // stream id -> its name

    std::mutex flagMutex_;
    std::string serverFlag_;
    std::atomic<GrpcServer::GrpcServerNotify*> grpcResultHandler_{nullptr};

    std::mutex lifeMutex_;  // serialises initalize and destroy
    std::atomic<int> port_{0};
    int m_cpu_cnt = 0;
    std::unique_ptr<OrderedRequestQueue> result_queue;
    std::unique_ptr<ImeGrpcSvr> svr;
    std::vector<std::thread> process_thread;
};
