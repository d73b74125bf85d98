// One connection attempt of one client name: the channel to the module, the
// createRec stream, and a reader thread that hands every received message to
// a sink. The link manager makes a fresh object for every attempt.
//
// Threads: the reader thread reads; one writer at a time writes (the manager's
// connection thread for the login, then its send thread). Destruction cancels
// the call and joins the reader.
#pragma once

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ImeParamsBody.h"
#include "wenlora.grpc.pb.h"

class ImeGrpcClient {
public:
    // Receives every message except heartbeat answers, on the reader thread.
    typedef std::function<void(const ImeParamsBodyPtr&)> ResultSink;

    ImeGrpcClient(const std::string& clientname, ResultSink sink);
    ~ImeGrpcClient();
    ImeGrpcClient(const ImeGrpcClient&) = delete;
    ImeGrpcClient& operator=(const ImeGrpcClient&) = delete;

    // Connects to `address` ("127.0.0.1:<port>"), presents `token` and waits
    // until the module accepted the stream, at most `wait`. A refused or
    // unreachable port fails at once instead of waiting. `cancel`, when set by
    // another thread, ends the wait early. 0 connected, -1 not. One attempt
    // per object.
    int CreateGrpcSession(const std::string& address, const std::string& token,
                          std::chrono::milliseconds wait = std::chrono::seconds(5),
                          const std::atomic<bool>* cancel = nullptr);

    // Writes one message. False when not connected or the write failed.
    bool AsyncSendData(ImeParamsBody& body);

    // Cancels the call and waits for the reader thread.
    void DestroyGrpcSession();

    // Tells the module that nothing more follows and waits (at most `wait`)
    // until it has read everything and closed the stream; then joins the
    // reader. True when the module closed the stream in time.
    bool CloseGracefully(std::chrono::milliseconds wait);

    // Milliseconds since the epoch of the last message received (heartbeat
    // answers included); the connection time before the first one.
    int64_t getStartTime() const { return m_start.load(); }
    std::string getClientname() const { return m_clientname; }
    bool isConnected() const { return m_bConnected.load(); }

private:
    void AsyncCompleteRpc();
    bool waitUntilReady(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel);

    std::shared_ptr<grpc::Channel> _channel;
    std::unique_ptr<Wenlora::Wenlora::Stub> stub_;
    std::unique_ptr<grpc::ClientReaderWriter<Wenlora::WenloraParam, Wenlora::WenloraParam>> cr;
    grpc::ClientContext context;  // one call per object
    std::atomic<bool> bRun{true};
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> closing_{false};  // we end the call: its end is no failure worth reporting
    std::atomic<int64_t> m_start{0};
    const std::string m_clientname;
    const ResultSink sink_;

    std::mutex writeMutex_;  // one writer at a time; Finish waits for a write in progress

    std::mutex stateMutex_;  // guards the three below
    std::condition_variable stateCv_;
    bool handshakeDone_ = false;
    bool accepted_ = false;
    bool readerEnded_ = false;

    // Declared last: joined before the members it uses go away.
    std::shared_ptr<std::thread> m_asyncCallbackThd;
};
