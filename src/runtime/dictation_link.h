// The module's side of cloud dictation, reduced to what the module's life
// cycle and toggles need.
//
// Built over the dictation worker (dictation_link_iat.cpp, which also
// implements the worker's host calls).
// Host thread only.
#pragma once

struct _FcitxRime;

class DictationLink {
public:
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

protected:
    ~DictationLink() = default;
};

// The build's link; lives until the process ends.
DictationLink& dictationLink();
