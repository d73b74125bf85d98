#include "module_state.h"

#include <cstring>

#include "engine_loader.h"
#include "vexlelog.h"
#include "zor_engine.h"
#include "zor_session.h"

// In this order: the loader's thread uses the engine and the session, and is
// destroyed (stopped and joined) before them when the process ends without
// Destroy.
Engine e;
ZorSession sess;
bool atStartingStatus = true;
CIMEHotKeyMgr* photkeymgr = nullptr;

namespace {
EngineLoader g_engineLoader;
}  // namespace

EngineLoader& engineLoader() { return g_engineLoader; }

bool engineReady() { return g_engineLoader.state() == EngineState::Ready; }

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
