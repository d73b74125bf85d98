// One short conversation with the running module, for the command-line
// tools: connect (retrying until a deadline), log in, send, wait for an
// answer, hang up cleanly so the module has read everything.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "ImeGrpcClient.h"
#include "ImeParamsBody.h"

class LinkOneShot {
public:
    enum Result {
        kOk = 0,
        kNoModule = 2,     // no port published (module not running)
        kRefused = 3,      // nothing listens there, or the token was refused
        kNoAnswer = 4,     // the module did not answer in time
        kSendFailed = 5,   // the stream broke while sending
    };

    explicit LinkOneShot(const std::string& clientname);
    ~LinkOneShot();

    // Connects and logs in, trying again until `timeout` has passed.
    Result connect(std::chrono::milliseconds timeout, std::string* error);
    // Writes one message (its clientname is set to ours).
    Result send(ImeParamsBody body);
    // The next received message with `command` (any command when empty),
    // or null after `timeout`. Messages with other commands are dropped.
    ImeParamsBodyPtr waitFor(const std::string& command, std::chrono::milliseconds timeout);
    // Ends the stream after the module has read everything (or `timeout`).
    void close(std::chrono::milliseconds timeout);

private:
    const std::string clientname_;
    std::unique_ptr<ImeGrpcClient> client_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<ImeParamsBodyPtr> received_;
};

// "command=heartbeat response=1 errcode=0 ..." plus one line per param and
// the data, for people and scripts.
std::string describeMessage(const ImeParamsBody& body);
