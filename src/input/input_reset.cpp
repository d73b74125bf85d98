#include "input_reset.h"

#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <string>

#include "companion_link.h"
#include "deferred_window.h"
#include "dictation_link.h"
#include "engine_folder.h"
#include "host_call_queue.h"
#include "host_status.h"
#include "imehotkey.h"
#include "key_rules.h"
#include "module_state.h"
#include "mutex.h"
#include "norvishCfg.h"
#include "status_display.h"
#include "vexlelog.h"
#include "wenlora_paths.h"
#include "zor_engine.h"
#include "zor_session.h"

namespace {

// The host's statuses are redrawn, their values kept. (Toggling each twice
// would redraw them too, but every toggle also saves fcitx's profile to
// disk: six writes per reset, and resets come with every focus change.)
void redrawHostStatuses(FcitxInstance* instance) {
    for (const char* name : {"chttrans", "punc", "fullwidth"}) {
        if (host_status::visible(instance, name)) host_status::redraw(instance, name);
    }
}

}  // namespace

void FcitxRimeResetImpl(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    NorvishCfg* cfg = &record->cfg;
    record->hostCalls->drain(record);

    FcitxInputState* input = FcitxInstanceGetInputState(instance);
    if (key_rules::isShift(FcitxInputStateGetKeySym(input)) && cfg->exchange_handle()) {
        deferred_window::settle(record);  // the letters as the window shows them
        std::string letters;
        {
            mutex_guard<thread_mutex> guard(record->sess.SessionLock());
            letters = record->sess.DisplayWords();
        }
        if (!letters.empty()) commitToFocused(record, letters.c_str());
    }
    if (record->dictation->isWorking()) record->dictation->stop();

    // Resets come at every focus change: the file is read only when another
    // program (or the module's own persisting setter) changed it.
    if (cfg->checkCfgUpdated()) cfg->reloadCfg();
    if (record->photkeymgr) record->photkeymgr->UpdateHotKey();
    if (cfg->usesFiveStroke()) {
        const std::string configDir = wenlora::paths::configDir();
        if (!configDir.empty()) {
            const int rc = engine_folder::changeWubiStyle(configDir + "/res/build/default.yaml", cfg->fiveStrokeStyle());
            if (rc != 0) VEXLELOG_ERROR("FcitxRimeResetImpl | changeWubiStyle ret:%d", rc);
        }
    }
    FcitxRimeUpdateModeTexts(record);
    redrawHostStatuses(instance);
    if (engineReady(record)) {
        mutex_guard<thread_mutex> guard(record->sess.SessionLock());
        record->sess.Reset(&record->e, true);
    }
    FcitxInstanceCleanInputWindow(instance);
    deferred_window::built(record);
    FcitxUIUpdateInputWindow(instance);
    record->companion->setZorEngineInst(&record->e);
    record->companion->setZorSession(&record->sess);
}
