// What the module's status items show: their texts and icons, read from the
// settings, and whether the five item names are visible. The toggles behind
// the items are in status_items.h; this file only shows what the settings
// say, so the reset and the toggles can both refresh it.
// Host thread only.
#pragma once

#include <fcitx/instance.h>

#include "module_state.h"

// What the items remember between calls. One per module state.
struct StatusItemsState {
    // The visibility last given to the five names: -1 unknown.
    int shown = -1;
    // The previous run ended in English: its English punctuation is still on
    // (see FcitxRimeStartInChinese).
    bool punctuationFromEnglish = false;
};

// The four registered items.
enum class StatusItem { Enzh, WuPin, Shuangpin, StatusBar };

struct StatusTexts {
    const char* shortText;
    const char* longText;
};

// The item's name as fcitx knows it ("wenlora-enzh", ...).
const char* statusItemName(StatusItem item);
// The item's texts for the settings `cfg`.
StatusTexts statusTexts(NorvishCfg& cfg, StatusItem item);
// Gives the item its texts for the current settings.
void showStatusTexts(FcitxRime* record, StatusItem item);

// Icon getters of the four items (for the current settings). They are
// registered with the binding (module_binding.h): after Destroy they give
// each item's first icon.
const char* FcitxRimeGetEnzhIcon(void* arg);
const char* FcitxRimeGetWuPinIcon(void* arg);
const char* FcitxRimeGetshuangpinIcon(void* arg);
const char* FcitxRimeGetStatusBarDisplayIcon(void* arg);

// Shows or hides the five item names (skipped when nothing changes).
void setStatusItemsVisible(FcitxRime* record, bool visible);
// Hides the five item names even when they were hidden last (a fresh
// registration).
void hideStatusItems(FcitxRime* record);

// Texts of "wenlora-enzh" from [common] enzh.
void FcitxRimeUpdateStatus(FcitxRime* record);
// Texts of "wenlora-wupin", "wenlora-shuangpin" and "wenlora-statusbar".
void FcitxRimeUpdateModeTexts(FcitxRime* record);
