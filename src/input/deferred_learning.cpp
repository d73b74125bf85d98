/*
 * Learns a commit's words from a timer callback, which finds the module through the binding and
 * returns when none is bound.
 */
#include "deferred_learning.h"

#include "module_binding.h"
#include "module_state.h"
#include "mutex.h"

namespace deferred_learning {
namespace {

void onLearnTimer(void*) {
    _FcitxRime* record = module_binding::current();
    if (!record) return;
    // Told before the engine check, so the timer hears that it fired even when nothing can be
    // learned.
    record->learnTimer.fired();
    if (!engineReady(record)) return;
    mutex_guard<thread_mutex> guard(record->sess.SessionLock());
    record->sess.LearnChosen(&record->e);
}

}  // namespace

void defer(_FcitxRime* record) { record->learnTimer.arm(record->owner, 0, onLearnTimer); }

void disarm(_FcitxRime* record) { record->learnTimer.disarm(record->owner); }

}  // namespace deferred_learning
