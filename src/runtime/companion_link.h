// The module's side of the companion programs (symbol pad, handwriting pad,
// settings program, candidate panel): the command handler with its commit
// queue, reduced to what the fcitx callbacks need.
//
// Built over the command handler GrpcWapper (companion_link_grpc.cpp).
//
// Host thread only, except where a call says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct _FcitxRime;
class HostCallQueue;
class Engine;
class ZorSession;

class CompanionLink {
public:
    virtual ~CompanionLink() = default;

    // Hands the command handler the module's host and usage reporter
    // (Create, before anything can reach the handler: the module's own calls
    // work from the first key, whenever the server comes up).
    virtual void attach() = 0;
    // Starts the companion server (after attach, on a thread of its own that
    // is joined before stop). 0, or the server's failure (logged; the module
    // runs on without companions).
    virtual int start() = 0;
    // Stops the server and the handler's own thread after the module's
    // pointers were cleared (Destroy).
    virtual void stop() = 0;

    // The handler's view of the module; null clears (Destroy clears all
    // three before the session, the engine and the record are freed).
    virtual void setGlobalIme(_FcitxRime* record, const char* label) = 0;
    virtual void setZorEngineInst(Engine* engine) = 0;
    virtual void setZorSession(ZorSession* session) = 0;

    // What a Pause key found in the commit queue.
    enum class Take { Empty, Delivered, Dropped };
    // The oldest text a companion queued that may go to `focus` (an id of
    // the focused input context), taken on a Pause key: Delivered with
    // `text`; Dropped when only text meant for another field or too old
    // waited (the Pause was ours, nothing is typed); Empty when none waited.
    virtual Take takeCommit(std::string& text, uintptr_t focus) = 0;
    // The focused input context changed (0: none has the focus).
    virtual void noteFocus(uintptr_t focus) = 0;
    // Sends a Pause key when (and only when) a companion commit waits, so it
    // is delivered after a reset or a focus change.
    virtual void wakeCommitQueue() = 0;
    // Queues text for the focused application (any thread).
    virtual void queueCommit(const std::string& text) = 0;
    // fcitx's thread, every few tenths of a second: lets the link answer
    // questions about the host from other threads without touching it.
    virtual void hostTick(_FcitxRime* record) = 0;
    // False in the build without companion server: queueCommit then cannot
    // deliver, and callers commit on the host thread themselves.
    virtual bool available() const = 0;
};

// The build's link (one per module state). Its host calls go to `hostCalls`,
// which outlives it.
std::unique_ptr<CompanionLink> makeCompanionLink(HostCallQueue& hostCalls);
