// The module's side of cloud dictation, reduced to what the module's life
// cycle and toggles need.
//
// Built over the dictation worker (dictation_link_iat.cpp, which also
// implements the worker's host calls).
// Host thread only.
#pragma once

#include <memory>

struct _FcitxRime;
class CompanionLink;
class HostCallQueue;
class NorvishCfg;

class DictationLink {
public:
    virtual ~DictationLink() = default;

    // Create: makes dictation available. The worker and its login
    // (resolving the service) start with the first dictation, since typing
    // never needs them.
    virtual void init() = 0;
    // Destroy: stops a dictation and joins the worker.
    virtual void destroy() = 0;
    virtual bool isWorking() = 0;
    // 0 when started or already running, -1 when refused.
    virtual int start(_FcitxRime* record) = 0;
    virtual void stop() = 0;
};

// The build's link (one per module state). Its host calls go to `hostCalls`,
// its commits through `companion` when that can deliver them, its language
// comes from `cfg`; all three outlive it.
std::unique_ptr<DictationLink> makeDictationLink(HostCallQueue& hostCalls, CompanionLink& companion,
                                                 NorvishCfg& cfg);
