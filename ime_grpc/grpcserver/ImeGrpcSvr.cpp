/*
 * Runs one gRPC service on a loopback port from start to stop. Service and server are built as
 * locals and become members only once the port is bound, so a failed start leaves the object
 * stopped and free to try again. Stopping cancels the streams, waits for their handlers, then
 * frees both; the destructor does the same.
 */
#include "ImeGrpcSvr.h"

#include <chrono>

#include "LinkLog.h"

ImeGrpcSvr::ImeGrpcSvr(StreamStatusNotify* notify, StreamLimits limits) : notify_(notify), limits_(limits) {}

ImeGrpcSvr::~ImeGrpcSvr() { stopGrpcServer(); }

int ImeGrpcSvr::startGrpcServer(int port, int threadCnt, const std::string& token) {
    if (server_ || port <= 0) return -1;
    const std::string address = "127.0.0.1:" + std::to_string(port);
    auto service = std::make_unique<RouteGuideImpl>(notify_, token, limits_);

    grpc::ServerBuilder builder;
    grpc::ResourceQuota quota("wenlora-link");
    quota.SetMaxThreads(threadCnt);
    builder.SetResourceQuota(quota);
    // Another process must not be able to share our port.
    builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
    int boundPort = 0;
    builder.AddListeningPort(address, grpc::InsecureServerCredentials(), &boundPort);
    builder.RegisterService(service.get());
    std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
    // boundPort stays 0 when the port could not be bound, even if a server object exists.
    if (!server || boundPort != port) {
        LINK_LOG_ERROR("ImeGrpcSvr::startGrpcServer | cannot listen on %s", address.c_str());
        if (server) server->Shutdown();
        return -1;
    }
    service_ = std::move(service);
    server_ = std::move(server);
    LINK_LOG_INFO("ImeGrpcSvr::startGrpcServer | listening on %s", address.c_str());
    return 0;
}

void ImeGrpcSvr::stopGrpcServer() {
    if (!server_) return;
    // A deadline of now cancels every open stream instead of waiting for
    // clients to hang up.
    server_->Shutdown(std::chrono::system_clock::now());
    server_->Wait();
    server_.reset();
    // Freed after the server, which holds only a raw pointer to it.
    service_.reset();
}
