// The module's view of its companion server: start and stop it, name it,
// address answers and notices to logged-in client names, and receive every
// request through one observer.
#pragma once

#include <string>

#include "ImeParamsBody.h"

namespace GrpcServer {

// Results of AsyncSendData besides 0 (queued) and -1 (failure).
enum GrpcServerError {
    GrpcServerError_clientNotLogin = 1,  // no stream is logged in under the name
};

// Receives the requests of every client, one call at a time per client and in
// the order that client sent them. Calls arrive on the server's process
// threads; requests of different clients may be handled at the same time.
class GrpcServerNotify {
public:
    virtual void onNotify(ImeParamsBody& body) = 0;    // a request (response false)
    virtual bool onResponse(ImeParamsBody& body) = 0;  // an answer of a client (response true)
    // A client name got its first logged-in stream (true) or lost its last
    // one (false); calls come in the order of the changes, on the threads of
    // the streams. It must return soon and may not call into the server.
    virtual void onClientPresence(const std::string& client, bool present) {
        (void)client;
        (void)present;
    }

protected:
    ~GrpcServerNotify() = default;
};

class ImeGrpcServerMgrI {
public:
    // initalize()'s result when the server ran but its port could not be
    // published (it is stopped again: no companion could find it).
    static constexpr int kPortFileNotWritten = -4;

    // Picks a free loopback port, starts serving, then publishes port and
    // token in the port file. 0 on success, kPortFileNotWritten or another
    // negative value on failure (logged); nothing is published then.
    virtual int initalize() = 0;
    // Stops serving and joins every thread of the server; removes the port
    // file's entries. Idempotent. 0.
    virtual int destroy() = 0;
    // The client name written on everything the server sends.
    virtual void setServerFlag(const std::string& flag) = 0;
    // Queues `body` for the stream logged in under body.clientname: 0 queued,
    // 1 (GrpcServerError_clientNotLogin) no such client, -1 the client's
    // queue is full or the body could not be queued.
    virtual int AsyncSendData(ImeParamsBody& body) = 0;
    // The observer of requests; null stops delivery (requests are dropped).
    virtual void setNotify(GrpcServerNotify* notify) = 0;

protected:
    ~ImeGrpcServerMgrI() = default;
};

// The module's one server, created on first use.
ImeGrpcServerMgrI* GetImeGrpcServerMgrI();

}  // namespace GrpcServer
