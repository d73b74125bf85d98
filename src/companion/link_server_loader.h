// The module's companion server, opened from its own library when it starts
// (link_server_plugin.h): until then none of gRPC is loaded into fcitx.
//
// Before the server runs, sends find no client (GrpcServerError_clientNotLogin)
// and the flag and observer are kept for it. The library stays loaded once
// opened. Any thread; initalize and destroy are called by one at a time.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "ImeGrpcServerMgrI.h"

class LinkServerLoader final : public GrpcServer::ImeGrpcServerMgrI {
public:
    // `library`: the server library's path, empty for the installed one.
    explicit LinkServerLoader(std::string library = std::string());

    // Opens the library when it is not open yet, then starts its server;
    // -1 (logged) when the library or its entry point cannot be loaded.
    int initalize() override;
    int destroy() override;
    void setServerFlag(const std::string& flag) override;
    int AsyncSendData(ImeParamsBody& body) override;
    void setNotify(GrpcServer::GrpcServerNotify* notify) override;

private:
    GrpcServer::ImeGrpcServerMgrI* open();

    const std::string library_;
    std::mutex mutex_;
    std::string flag_;                                      // guarded by mutex_
    GrpcServer::GrpcServerNotify* notify_ = nullptr;        // guarded by mutex_
    std::atomic<GrpcServer::ImeGrpcServerMgrI*> server_{nullptr};
};
