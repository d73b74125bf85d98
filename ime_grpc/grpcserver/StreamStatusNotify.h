// What the service reports about each stream to the server manager. All calls
// come from the thread that reads that stream.
#pragma once

#include <memory>
#include <string>

#include "ImeParamsBody.h"
#include "StreamSession.h"

class StreamStatusNotify {
public:
    // "login": false when the login is refused (empty name, or a stream that
    // logged in under another name before).
    virtual bool onStreamConnected(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) = 0;
    // The stream ended: every name it held leaves the registry.
    virtual void onStreamClosed(const std::shared_ptr<StreamSession>& stream) = 0;
    // "heartbeat": answered on the same stream when it is logged in.
    virtual void onHeartbeat(const std::string& clientname, const std::shared_ptr<StreamSession>& stream) = 0;
    // Any other message, for the process threads.
    virtual void onRequest(const std::shared_ptr<StreamSession>& stream, ImeParamsBodyPtr body) = 0;

protected:
    ~StreamStatusNotify() = default;
};
