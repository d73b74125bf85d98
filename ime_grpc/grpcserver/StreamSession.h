// One client's createRec stream on the server side, with its own writer
// thread. Answers are queued here (bounded) and written by that thread, so a
// client that stops reading fills only its own queue: no other client waits
// for it and no lock is held while a write blocks.
#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "wenlora.grpc.pb.h"

typedef grpc::ServerReaderWriter<Wenlora::WenloraParam, Wenlora::WenloraParam> GRPC_STREAM;

class StreamSession {
public:
    // Starts the writer thread. `context` and `stream` must outlive finish().
    StreamSession(uint64_t id, grpc::ServerContext* context, GRPC_STREAM* stream, size_t queueLimit);
    // finish() with no time to drain, when the owner did not call it.
    ~StreamSession();
    StreamSession(const StreamSession&) = delete;
    StreamSession& operator=(const StreamSession&) = delete;

    uint64_t id() const { return id_; }
    std::string peer() const { return peer_; }

    // Queues one message. False when the queue is full, the stream broke or
    // the session is finishing.
    bool enqueue(Wenlora::WenloraParam msg);

    // Ends the writer: what is queued may still go out for up to `drain`;
    // then the call is cancelled (unblocking a write to a client that does
    // not read) and the writer joined. Idempotent. Called by the thread that
    // reads the stream, before the stream goes away.
    void finish(std::chrono::milliseconds drain);

    // The client name of the stream's first login; empty before. Set by the
    // thread that reads the stream.
    std::string loginName() const;
    void setLoginName(const std::string& name);

private:
    void writerLoop();

    const uint64_t id_;
    grpc::ServerContext* const context_;
    GRPC_STREAM* const stream_;
    const size_t queueLimit_;
    const std::string peer_;

    mutable std::mutex mutex_;  // guards the five below
    std::string loginName_;
    std::condition_variable cv_;
    std::deque<Wenlora::WenloraParam> queue_;
    bool writing_ = false;
    bool closing_ = false;
    bool broken_ = false;
    // Declared last: it uses every member above and is joined by finish().
    std::thread writer_;
};
