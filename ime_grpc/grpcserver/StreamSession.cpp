/*
 * Decouples producers of answers from a client that may read slowly. enqueue() appends to the
 * queue under the lock, writerLoop() takes one message at a time and writes it with the lock
 * released, and finish() waits for the queue to drain before joining the writer. closing_ stops
 * new messages but lets queued ones go out, while broken_ means that a write failed and nothing
 * more can be sent.
 */
#include "StreamSession.h"

#include "LinkLog.h"
#include "crash_support.h"

StreamSession::StreamSession(uint64_t id, grpc::ServerContext* context, GRPC_STREAM* stream, size_t queueLimit)
    : id_(id), context_(context), stream_(stream), queueLimit_(queueLimit), peer_(context->peer()) {
    // Started in the body, when all other members exist, because writerLoop() uses them at once.
    writer_ = std::thread(&StreamSession::writerLoop, this);
}

StreamSession::~StreamSession() { finish(std::chrono::milliseconds(0)); }

std::string StreamSession::loginName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loginName_;
}

void StreamSession::setLoginName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    loginName_ = name;
}

bool StreamSession::enqueue(Wenlora::WenloraParam msg) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_ || broken_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(msg));
    }
    cv_.notify_all();
    return true;
}

void StreamSession::writerLoop() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        cv_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) break;  // closing with nothing left
        Wenlora::WenloraParam msg = std::move(queue_.front());
        queue_.pop_front();
        // Marks a message that has left the queue but is not sent yet; without it finish() would
        // take the empty queue for a finished drain.
        writing_ = true;
        lock.unlock();
        const bool ok = stream_->Write(msg);
        lock.lock();
        writing_ = false;
        if (!ok) {
            LINK_LOG_WARN("ImeGrpcSvrRstMgr::SyncSendData | clientname:%s, write false", loginName_.c_str());
            if (!queue_.empty()) {
                LINK_LOG_WARN("StreamSession::writerLoop | stream:%llu, %zu queued answers dropped",
                              static_cast<unsigned long long>(id_), queue_.size());
            }
            broken_ = true;
            queue_.clear();
            cv_.notify_all();
            break;
        }
        cv_.notify_all();
    }
}

void StreamSession::finish(std::chrono::milliseconds drain) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        closing_ = true;
        cv_.notify_all();
        const bool drained =
            cv_.wait_for(lock, drain, [this] { return broken_ || (queue_.empty() && !writing_); });
        if (!drained) {
            LINK_LOG_WARN("StreamSession::finish | stream:%llu, client does not read, %zu answers dropped",
                          static_cast<unsigned long long>(id_), queue_.size());
            queue_.clear();
            // Cancelling makes the blocked Write return false, which ends the writer. With no
            // write under way, the emptied queue is enough to end it.
            if (writing_) context_->TryCancel();
        }
    }
    // Joined with the lock released, since the writer needs mutex_ to leave its loop. A second
    // call finds nothing to join.
    if (writer_.joinable()) writer_.join();
}
