// The gRPC server of the companion link: listens on 127.0.0.1 only.
#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <string>

#include "RouteGuideImpl.h"

class ImeGrpcSvr {
public:
    ImeGrpcSvr(StreamStatusNotify* notify, StreamLimits limits);
    virtual ~ImeGrpcSvr();
    ImeGrpcSvr(const ImeGrpcSvr&) = delete;
    ImeGrpcSvr& operator=(const ImeGrpcSvr&) = delete;

    // Serves on "127.0.0.1:<port>" with at most `threadCnt` threads; streams
    // must present `token`. 0 when serving, -1 when the port cannot be bound
    // (or a server runs already).
    int startGrpcServer(int port, int threadCnt, const std::string& token);

    // Ends every stream at once and waits until their handlers returned.
    void stopGrpcServer();

private:
    StreamStatusNotify* const notify_;
    const StreamLimits limits_;
    std::unique_ptr<RouteGuideImpl> service_;
    std::unique_ptr<grpc::Server> server_;
};
