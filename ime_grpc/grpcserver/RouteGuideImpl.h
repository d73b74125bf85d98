// The createRec service: checks the caller's token, then reads the stream
// until it ends and reports every message to the server manager.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "StreamSession.h"
#include "StreamStatusNotify.h"
#include "wenlora.grpc.pb.h"

struct StreamLimits {
    size_t queueLimit = 1024;                     // answers waiting for one client
    std::chrono::milliseconds closeDrain{500};   // time to send what is queued when a stream ends
};

class RouteGuideImpl final : public Wenlora::Wenlora::Service {
public:
    RouteGuideImpl(StreamStatusNotify* notify, const std::string& token, StreamLimits limits);

    grpc::Status createRec(grpc::ServerContext* context, GRPC_STREAM* stream) override;

private:
    bool authorised(grpc::ServerContext* context) const;
    void handleMessage(const std::shared_ptr<StreamSession>& session, const Wenlora::WenloraParam& msg);

    StreamStatusNotify* const notify;
    const std::string token_;
    const StreamLimits limits_;
    static std::atomic<uint64_t> nextStreamId_;
};
