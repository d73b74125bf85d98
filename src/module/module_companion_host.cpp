#include "module_companion_host.h"

#include <fcitx/addon.h>
#include <fcitx/instance.h>

#include <cstring>

#include "host_call_queue.h"
#include "module_state.h"
#include "status_display.h"
#include "status_items.h"

bool ModuleCompanionHost::isClassicUiCurrent() { return classicUi_.load(); }

void ModuleCompanionHost::setStatusItemsVisible(bool visible) {
    // Only the latest wish matters: the service thread repeats it every pass.
    hostCalls_.post("companion: status visibility", [visible](FcitxRime* record) {
        ::setStatusItemsVisible(record, visible);
    });
}

void ModuleCompanionHost::togglePunctuation(_FcitxRime*) {
    // The record is looked up again on fcitx's thread: the one the server
    // thread saw may be gone by then.
    hostCalls_.post([](FcitxRime* record) { ToggleFcitxRimeChineseEnglishPunctuationHotkey(record); });
}

void ModuleCompanionHost::noteHost(_FcitxInstance* instance) {
    FcitxAddon* ui = FcitxInstanceGetCurrentUI(instance);
    classicUi_ = ui && ui->name && std::strcmp(ui->name, "fcitx-classic-ui") == 0;
}
