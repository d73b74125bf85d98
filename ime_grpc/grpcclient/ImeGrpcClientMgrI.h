// The companion programs' link to the input-method module.
//
// Use: get the manager with GrpcClient::GetImeGrpcClientMgrI(), call
// GlobalInitalizeGrpc() once, NewGrpcClient() with the program's client name
// and setNotify() with an observer; then AsyncSendData() for each request,
// with body.clientname set to that client name. The link connects, logs in,
// keeps the connection alive and reconnects on its own.
//
// Before an observer is destroyed it must be removed with removeNotify();
// once that returns, the observer is not called again.
#pragma once

#include <string>

#include "ImeParamsBody.h"

namespace GrpcClient {

// Observer of the link. onNotify and onResponse run on the link's result
// thread (never on a user-interface thread); onConnect and onDisConnect on its
// connection thread. An observer must not wait for the thread that calls
// setNotify or removeNotify (for example a blocking queued signal to the GUI
// thread while the GUI thread removes the observer).
class GrpcClientNotify {
public:
    virtual void onNotify(ImeParamsBody& body) = 0;                // a message with response false
    virtual void onResponse(ImeParamsBody& body) = 0;              // a message with response true
    virtual void onConnect(std::string clientname) = 0;            // after a failed connection attempt
    virtual void onDisConnect(std::string clientname) = 0;         // before every connection attempt

protected:
    ~GrpcClientNotify() = default;
};

class ImeGrpcClientMgrI {
public:
    // Registers a client name (connected within one scan period); a name
    // registered already is left alone. 0 added, 1 present already.
    virtual int NewGrpcClient(const std::string& clientname) = 0;
    // Starts the link's threads; later calls do nothing.
    virtual void GlobalInitalizeGrpc() = 0;
    // Queues a copy of `body` and returns at once: 0 queued, -1 dropped
    // because the send queue is full (logged). Bodies of one name are written
    // in the order queued, once that name is connected; "commit" and
    // "fakekey" only within their lifetime, after which the observers get
    // the "not typed" answer instead (typing_stamp.h).
    virtual int AsyncSendData(ImeParamsBody& body) = 0;
    // Adds an observer (not owned). Every observer sees every message.
    virtual void setNotify(GrpcClientNotify* notify) = 0;
    // Closes and forgets a client name; an empty name does nothing.
    virtual void RemoveGrpcClient(const std::string& clientname) = 0;
    // Removes an observer; after the call returns it is never called again
    // (a call in progress on another thread is waited for). May be called
    // from within an observer call.
    virtual void removeNotify(GrpcClientNotify* notify) = 0;

protected:
    ~ImeGrpcClientMgrI() = default;
};

// The process-wide link manager; never null, never to be deleted.
ImeGrpcClientMgrI* GetImeGrpcClientMgrI();

}  // namespace GrpcClient
