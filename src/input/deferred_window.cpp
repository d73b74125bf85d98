#include "deferred_window.h"

#include <fcitx/ui.h>

#include "candidate_window.h"
#include "module_binding.h"
#include "module_state.h"

namespace deferred_window {
namespace {

// fcitx runs a timer of no delay after the events it read and before it
// redraws (its timers are kept by the binding's argument: see
// module_binding.h).
void onSettleTimer(void*) {
    _FcitxRime* record = module_binding::current();
    if (!record) return;
    record->settleTimer.fired();
    settle(record);
}

}  // namespace

void defer(_FcitxRime* record) {
    record->windowStale = true;
    record->settleTimer.arm(record->owner, 0, onSettleTimer);
}

void settle(_FcitxRime* record) {
    if (!record->windowStale) return;
    FcitxRimeGetCandWords(record);  // marks the window built
    FcitxUIUpdateInputWindow(record->owner);
}

void built(_FcitxRime* record) { record->windowStale = false; }

void disarm(_FcitxRime* record) {
    record->settleTimer.disarm(record->owner);
    record->windowStale = false;
}

}  // namespace deferred_window
