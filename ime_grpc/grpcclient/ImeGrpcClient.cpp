/*
 * Holds one two-way gRPC stream to the module. CreateGrpcSession connects, opens the stream with
 * the token and starts a reader thread, then waits until that thread reports whether the module
 * accepted. From then on the reader passes incoming messages to the sink, while senders write
 * under writeMutex_. The reader alone finishes the stream, and stateMutex_ with stateCv_ carries
 * its progress to waiting callers. Closing either cancels the call at once or first lets the
 * module end the stream.
 */
#include "ImeGrpcClient.h"

#include <cstdio>
#include <exception>

#include "LinkLog.h"
#include "ParamCodec.h"
#include "link_protocol.h"
#include "typing_stamp.h"
#include "crash_support.h"

namespace {

// Upper bound of one wait, and so roughly the delay before a cancel request is noticed.
const std::chrono::milliseconds kPollStep(100);

}  // namespace

ImeGrpcClient::ImeGrpcClient(const std::string& clientname, ResultSink sink)
    : m_clientname(clientname), sink_(std::move(sink)) {
    LINK_TRACE_SCOPE("ImeGrpcClient::ImeGrpcClient");
}

ImeGrpcClient::~ImeGrpcClient() {
    LINK_TRACE_SCOPE("ImeGrpcClient::~ImeGrpcClient");
    // Joins the reader first, so the sink is not called any more once the members start to go
    // away.
    DestroyGrpcSession();
    bRun = false;
    m_bConnected = false;
}

bool ImeGrpcClient::waitUntilReady(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel) {
    // Passing true asks an idle channel to start connecting; without it the state could stay idle
    // until the deadline.
    grpc_connectivity_state state = _channel->GetState(true);
    while (state != GRPC_CHANNEL_READY) {
        // Nobody listens there (or the port is 0): waiting would not help.
        if (state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN) return false;
        if (cancel && cancel->load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // The deadline is on the steady clock but the wait below takes a system clock time, so
        // only the remaining span is carried over. With 250 ms left the waits are at most 100, 100
        // and 50 ms.
        const auto until = std::min(deadline, now + kPollStep);
        _channel->WaitForStateChange(state, std::chrono::system_clock::now() + (until - now));
        state = _channel->GetState(true);
    }
    return true;
}

int ImeGrpcClient::CreateGrpcSession(const std::string& address, const std::string& token,
                                     std::chrono::milliseconds wait, const std::atomic<bool>* cancel) {
    LINK_TRACE_SCOPE("ImeGrpcClient::CreateGrpcSession");
    // One attempt per object: no method here clears _channel, so a second call fails even when the
    // first one did not connect.
    if (_channel) return -1;
    const auto deadline = std::chrono::steady_clock::now() + wait;

    grpc::ChannelArguments args;
    // The module is on this machine: never go through a proxy from the environment.
    args.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    _channel = grpc::CreateCustomChannel(address, grpc::InsecureChannelCredentials(), args);
    if (!waitUntilReady(deadline, cancel)) return -1;

    stub_ = Wenlora::Wenlora::NewStub(_channel);
    // Must come before createRec, because the metadata is sent as the call starts.
    context.AddMetadata(companion::kTokenMetadataKey, token);
    cr = stub_->createRec(&context);
    m_asyncCallbackThd = std::make_shared<std::thread>(&ImeGrpcClient::AsyncCompleteRpc, this);

    bool accepted = false;
    {
        std::unique_lock<std::mutex> lock(stateMutex_);
        while (!handshakeDone_) {
            if ((cancel && cancel->load()) || std::chrono::steady_clock::now() >= deadline) break;
            // Setting cancel does not notify stateCv_, so the wait is cut into steps to look at
            // the flag again.
            stateCv_.wait_for(lock, kPollStep);
        }
        // handshakeDone_ alone is not enough: it is also set on a refusal and when the reader ends
        // early.
        accepted = handshakeDone_ && accepted_;
    }
    if (!accepted) {
        DestroyGrpcSession();
        return -1;
    }
    return 0;
}

// The first check spares the conversion when the link is down. The second, under writeMutex_, is
// the one that counts, since the reader may have finished the stream in between. True means that
// gRPC took the message, not that the module has handled it.
bool ImeGrpcClient::AsyncSendData(ImeParamsBody& body) {
    if (!bRun || !m_bConnected) return false;
    Wenlora::WenloraParam msg;
    companion::bodyToMessage(body, &msg);
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!cr || !bRun || !m_bConnected) return false;
    if (!cr->Write(msg)) return false;
    LINK_LOG_INFO("ImeGrpcClient::AsyncSendData | clientname:%s, cmd:%s", body.clientname.c_str(), body.command.c_str());
    return true;
}

void ImeGrpcClient::AsyncCompleteRpc() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    LINK_TRACE_SCOPE("ImeGrpcClient::AsyncCompleteRpc");
    try {
        // The server's metadata may be read only after this wait. The module signals acceptance by
        // the mere presence of the key; its value is not looked at.
        cr->WaitForInitialMetadata();
        const auto& metadata = context.GetServerInitialMetadata();
        const bool accepted = metadata.find(companion::kAcceptedMetadataKey) != metadata.end();
        if (accepted) {
            m_start = typing::nowMs();
            // Set before handshakeDone_, so a caller released by CreateGrpcSession already finds
            // the link marked as connected.
            m_bConnected = true;
        }
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            handshakeDone_ = true;
            accepted_ = accepted;
        }
        stateCv_.notify_all();

        while (accepted && bRun) {
            Wenlora::WenloraParam msg;
            // Blocks until a message arrives or the stream ends; TryCancel from another thread
            // also makes it return false.
            const bool ok = cr->Read(&msg);
            LINK_LOG_DEBUG("ImeGrpcClient::AsyncCompleteRpc |succ:%d, clientname:%s, command:%s, errcode:%d, errstr:%s",
                           ok ? 1 : 0, m_clientname.c_str(), msg.command().c_str(), msg.errcode(),
                           msg.errstr().c_str());
            if (!ok) {
                // Reported when the module ended the stream, not when we did.
                if (!closing_) {
                    std::printf("[AsyncCompleteRpc] rpc get data failed errorcode=%d,errorinfo=%s.", msg.errcode(),
                                msg.errstr().c_str());
                    std::fflush(stdout);
                }
                break;
            }
            // Heartbeats stop here but still renew m_start like other messages. The sink runs on
            // this thread, so a slow one delays the next read, and it must not close the session
            // itself, as that would join its own thread.
            if (msg.command() != companion::kCmdHeartbeat && sink_) sink_(companion::messageToBody(msg));
            m_start = typing::nowMs();
        }
    } catch (const std::exception& ex) {
        LINK_LOG_ERROR("ImeGrpcClient::AsyncCompleteRpc | exception:%s", ex.what());
    }
    // Cleared before writeMutex_ is taken: a sender that gets the mutex after Finish then sees the
    // link down and does not write to a finished stream.
    bRun = false;
    m_bConnected = false;
    {
        std::lock_guard<std::mutex> lock(writeMutex_);
        const grpc::Status status = cr->Finish();
        // CANCELLED is the normal outcome of our own TryCancel, so it is not worth a warning.
        if (!status.ok() && status.error_code() != grpc::StatusCode::CANCELLED) {
            LINK_LOG_WARN("ImeGrpcClient::AsyncCompleteRpc | clientname:%s, stream ended: %d %s", m_clientname.c_str(),
                          static_cast<int>(status.error_code()), status.error_message().c_str());
        }
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // Repeated for the case where an exception came before the handshake was reported;
        // CreateGrpcSession would otherwise wait until its deadline.
        handshakeDone_ = true;
        readerEnded_ = true;
    }
    stateCv_.notify_all();
    LINK_LOG_WARN("ImeGrpcClient::AsyncCompleteRpc | thread exit");
}

void ImeGrpcClient::DestroyGrpcSession() {
    LINK_TRACE_SCOPE("ImeGrpcClient::DestroyGrpcSession");
    // Set before the cancel, so the reader does not report the failed read as a loss. The cancel
    // must precede the join, because the reader may be blocked in Read. A second call finds no
    // thread and joins nothing.
    closing_ = true;
    context.TryCancel();
    if (m_asyncCallbackThd && m_asyncCallbackThd->joinable()) m_asyncCallbackThd->join();
    m_asyncCallbackThd.reset();
}

// Announces the end of our writes and gives the module up to `wait` to end the stream itself.
// False means that time ran out and the call was cancelled instead; without a reader thread there
// is nothing to wait for.
bool ImeGrpcClient::CloseGracefully(std::chrono::milliseconds wait) {
    if (!m_asyncCallbackThd) return true;
    closing_ = true;
    {
        std::lock_guard<std::mutex> lock(writeMutex_);
        // Counts as a write for gRPC, so it must not overlap a Write or the reader's Finish.
        if (m_bConnected) cr->WritesDone();
    }
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(stateMutex_);
        ended = stateCv_.wait_for(lock, wait, [this] { return readerEnded_; });
    }
    DestroyGrpcSession();
    return ended;
}
