/*
 * Small helpers that read the module record and fcitx's current input method or input context, and
 * commit text.
 */
#include "module_state.h"

#include <cstring>

#include "vexlelog.h"

// A snapshot taken under the loader's lock; a failed load reads as not ready.
bool engineReady(const FcitxRime* record) { return record->loader.state() == EngineState::Ready; }

bool wenloraIsCurrent(FcitxInstance* instance) {
    FcitxIM* im = FcitxInstanceGetCurrentIM(instance);
    return im && im->uniqueName && std::strcmp(im->uniqueName, "wenlora") == 0;
}

bool commitToFocused(FcitxRime* record, const char* text) {
    FcitxInputContext* ic = FcitxInstanceGetCurrentIC(record->owner);
    if (!ic) {
        VEXLELOG_WARN("commitToFocused | no input context has the focus: nothing committed");
        return false;
    }
    FcitxInstanceCommitString(record->owner, ic, text);
    return true;
}
