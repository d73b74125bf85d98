/*
 * Tracks whether a one-shot fcitx timer is pending, so arm() adds at most one and disarm() removes
 * only a pending one.
 */
#include "host_timer.h"

#include "module_binding.h"

void HostTimer::arm(FcitxInstance* owner, long milliseconds, FcitxTimeoutCallback callback) {
    if (armed_) return;
    id_ = FcitxInstanceAddTimeout(owner, milliseconds, callback, module_binding::arg());
    armed_ = true;
}

void HostTimer::disarm(FcitxInstance* owner) {
    if (armed_) FcitxInstanceRemoveTimeoutById(owner, id_);
    armed_ = false;
}
