#include "deferred_learning.h"

#include <fcitx/instance.h>

#include "module_binding.h"
#include "module_state.h"
#include "mutex.h"

namespace deferred_learning {
namespace {

void onLearnTimer(void*) {
    _FcitxRime* record = module_binding::current();
    if (!record) return;
    record->learnArmed = false;
    if (!engineReady(record)) return;
    mutex_guard<thread_mutex> guard(record->sess.SessionLock());
    record->sess.LearnChosen(&record->e);
}

}  // namespace

void defer(_FcitxRime* record) {
    if (record->learnArmed) return;
    record->learnId = FcitxInstanceAddTimeout(record->owner, 0, onLearnTimer, module_binding::arg());
    record->learnArmed = true;
}

void disarm(_FcitxRime* record) {
    if (record->learnArmed) FcitxInstanceRemoveTimeoutById(record->owner, record->learnId);
    record->learnArmed = false;
}

}  // namespace deferred_learning
