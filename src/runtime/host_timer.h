// One of fcitx's timers, kept armed at most once at a time.
//
// fcitx runs a timer once and then forgets it, so the module notes whether
// it is pending: arming it again before it ran would run its work twice, and
// Destroy must remove a pending one. The callback gets the binding's
// argument (module_binding.h) and looks the record up. Host thread only.
#pragma once

#include <fcitx/instance.h>

#include <cstdint>

class HostTimer {
public:
    // Arms it to run after `milliseconds` unless it is pending already.
    void arm(FcitxInstance* owner, long milliseconds, FcitxTimeoutCallback callback);
    // The callback calls this first: fcitx has forgotten the timer.
    void fired() { armed_ = false; }
    // Removes it if it is pending (Destroy).
    void disarm(FcitxInstance* owner);

private:
    uint64_t id_ = 0;
    bool armed_ = false;
};
