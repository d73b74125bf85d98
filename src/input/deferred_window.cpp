#include "deferred_window.h"

#include <fcitx/instance.h>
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
    record->settleArmed = false;
    settle(record);
}

}  // namespace

void defer(_FcitxRime* record) {
    record->windowStale = true;
    if (record->settleArmed) return;
    record->settleId = FcitxInstanceAddTimeout(record->owner, 0, onSettleTimer, module_binding::arg());
    record->settleArmed = true;
}

void settle(_FcitxRime* record) {
    if (!record->windowStale) return;
    FcitxRimeGetCandWords(record);  // marks the window built
    FcitxUIUpdateInputWindow(record->owner);
}

void built(_FcitxRime* record) { record->windowStale = false; }

void disarm(_FcitxRime* record) {
    if (record->settleArmed) FcitxInstanceRemoveTimeoutById(record->owner, record->settleId);
    record->settleArmed = false;
    record->windowStale = false;
}

}  // namespace deferred_window
