/*
 * Registers the status items and carries out their clicks and hotkeys. A settings toggle reads the
 * current value, stores the opposite, refreshes the item's texts and, where typing is affected,
 * runs the common reset. One flag in statusItems carries the punctuation left over from an English
 * run: FcitxRimeStartInChinese() sets it, FcitxRimeSettleStartPunctuation() uses it up, and a
 * language or punctuation toggle in between cancels it. Hotkeys return IRV_TO_PROCESS when they do
 * not apply, so the key goes on, and IRV_DO_NOTHING once handled.
 */
#include "status_items.h"

#include <fcitx/ui.h>

#include "companion_link.h"
#include "dictation_link.h"
#include "host_status.h"
#include "input_reset.h"
#include "module_binding.h"
#include "norvishCfg.h"
#include "status_display.h"
#include "vexlelog.h"

namespace {

// The items are registered with the binding, not the record (see
// module_binding.h): a click after Destroy does nothing.
template <void (*Toggle)(void*)>
void onClick(void*) {
    // The record is looked up at click time; the argument fcitx passes is ignored.
    if (FcitxRime* record = module_binding::current()) Toggle(record);
}

void registerItem(FcitxInstance* instance, NorvishCfg& cfg, StatusItem item, void (*click)(void*),
                  const char* (*icon)(void*)) {
    // These texts fit the settings at registration; later changes reach fcitx through
    // showStatusTexts().
    const StatusTexts t = statusTexts(cfg, item);
    FcitxUIRegisterComplexStatus(instance, module_binding::arg(), statusItemName(item), t.shortText, t.longText,
                                 click, icon);
}

}  // namespace

void FcitxRimeRegisterStatusItems(FcitxRime* record) {
    FcitxInstance* instance = record->owner;
    if (module_binding::firstTime(instance, "status items")) {
        NorvishCfg& cfg = record->cfg;
        registerItem(instance, cfg, StatusItem::Enzh, onClick<FcitxRimeToggleEnzh>, FcitxRimeGetEnzhIcon);
        registerItem(instance, cfg, StatusItem::WuPin, onClick<FcitxRimeToggleWuPin>, FcitxRimeGetWuPinIcon);
        registerItem(instance, cfg, StatusItem::Shuangpin, onClick<FcitxRimeToggleshuangpin>, FcitxRimeGetshuangpinIcon);
        registerItem(instance, cfg, StatusItem::StatusBar, onClick<FcitxRimeToggleStatusBarDisplay>,
                     FcitxRimeGetStatusBarDisplayIcon);
    }
    // Runs on each call, whether or not the items were registered just now, so a new record starts
    // with the names hidden.
    hideStatusItems(record);
}

void FcitxRimeToggleEnzh(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    // Read before the setting is stored: both the punctuation step and the new language depend on
    // the old value.
    const bool chinese = record->cfg.typesChinese();
    record->statusItems->punctuationFromEnglish = false;
    // Punctuation follows the language: Chinese punctuation off when going
    // to English, back on when coming back.
    if (host_status::visible(instance, "punc") &&
        (chinese ? host_status::widePunctuation(instance) : host_status::latinPunctuation(instance))) {
        // A toggle only flips, hence the check of the current punctuation: going to English with
        // Latin punctuation already on must not turn the Chinese one on.
        host_status::toggle(instance, "punc");
    }
    record->cfg.enzh(storedValue(chinese ? Language::English : Language::Chinese));
    FcitxRimeUpdateStatus(record);
    // Unlike the two typing-mode toggles below, this one skips the reset while another input
    // method is current.
    if (wenloraIsCurrent(instance)) FcitxRimeResetImpl(record);
}

void FcitxRimeStartInChinese(FcitxRime* record) {
    // Must come before the next line, which overwrites the language read here.
    record->statusItems->punctuationFromEnglish = record->cfg.language() == Language::English;
    record->cfg.enzh(storedValue(Language::Chinese));
}

void FcitxRimeSettleStartPunctuation(FcitxRime* record) {
    FcitxInstance* instance = record->owner;
    bool& fromEnglish = record->statusItems->punctuationFromEnglish;
    if (!fromEnglish) return;
    // Used up even when no toggle follows, so a later call cannot change punctuation chosen since.
    fromEnglish = false;
    if (host_status::visible(instance, "punc") && host_status::latinPunctuation(instance)) {
        host_status::toggle(instance, "punc");
    }
}

void FcitxRimeToggleWuPin(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    NorvishCfg& cfg = record->cfg;
    cfg.input_mode(storedValue(cfg.usesFiveStroke() ? InputMode::Pinyin : InputMode::FiveStroke));
    showStatusTexts(record, StatusItem::WuPin);
    FcitxRimeResetImpl(record);
}

void FcitxRimeToggleshuangpin(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    NorvishCfg& cfg = record->cfg;
    cfg.phonetic_habit(storedValue(cfg.usesDoublePinyin() ? PhoneticHabit::FullPinyin : PhoneticHabit::DoublePinyin));
    showStatusTexts(record, StatusItem::Shuangpin);
    cfg.input_mode(storedValue(InputMode::Pinyin));  // choosing a pinyin scheme means typing pinyin
    showStatusTexts(record, StatusItem::WuPin);
    // One reset after both settings are stored: from five-stroke with full pinyin, a single click
    // arrives here with double pinyin and pinyin mode.
    FcitxRimeResetImpl(record);
}

void FcitxRimeToggleStatusBarDisplay(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    NorvishCfg& cfg = record->cfg;
    cfg.status_bar_display(storedValue(cfg.statusBarDisplay() != StatusBarDisplay::Hidden ? StatusBarDisplay::Hidden
                                                                                        : StatusBarDisplay::Shown));
    // No reset follows: this setting does not change how keys are typed.
    showStatusTexts(record, StatusItem::StatusBar);
}

// Three cases. Another input method is current: the companion gets null and the items are hidden.
// This one is current but still in its starting status: the items are hidden and the companion is
// not called. This one is current after that: the companion gets the record and the items are
// shown. The first key handled by FcitxRimeDoInput() ends the starting status too.
void ChttransIMChanged(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    bool visible = false;
    if (!wenloraIsCurrent(instance)) {
        record->companion->setGlobalIme(nullptr, "ChttransIMChanged");
        // Switching away ends the starting status, so coming back shows the items without waiting
        // for a key.
        record->atStartingStatus = false;
    } else if (!record->atStartingStatus) {
        visible = true;
        record->companion->setGlobalIme(record, "ChttransIMChanged");
    }
    VEXLELOG_INFO("ChttransIMChanged | current state:%d, items %s",
                  static_cast<int>(FcitxInstanceGetCurrentStatev2(instance)), visible ? "shown" : "hidden");
    setStatusItemsVisible(record, visible);
}

INPUT_RETURN_VALUE ToggleFcitxRimeInputEngineHotkey(void* arg) {
    FcitxRimeToggleWuPin(arg);
    return IRV_DO_NOTHING;
}

INPUT_RETURN_VALUE ToggleFcitxRimeChineseEnglishPunctuationHotkey(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    if (!host_status::visible(instance, "punc")) return IRV_TO_PROCESS;
    record->statusItems->punctuationFromEnglish = false;  // the user chooses the punctuation
    // English with Latin punctuation changes the language as well; English with Chinese
    // punctuation only flips the punctuation.
    if (record->cfg.language() == Language::English && host_status::latinPunctuation(instance)) {
        FcitxRimeToggleEnzh(record);  // back to Chinese, with Chinese punctuation
    } else {
        host_status::toggle(instance, "punc");
    }
    return IRV_DO_NOTHING;
}

INPUT_RETURN_VALUE ToggleFcitxRimeSimplifiedTraditionalHotkey(void* arg) {
    FcitxInstance* instance = static_cast<FcitxRime*>(arg)->owner;
    if (!host_status::visible(instance, "chttrans")) return IRV_TO_PROCESS;
    host_status::toggle(instance, "chttrans");
    return IRV_DO_NOTHING;
}

INPUT_RETURN_VALUE ToggleFcitxRimeFullHalfAngleHotkey(void* arg) {
    FcitxInstance* instance = static_cast<FcitxRime*>(arg)->owner;
    if (!host_status::visible(instance, "fullwidth")) return IRV_TO_PROCESS;
    host_status::toggle(instance, "fullwidth");
    return IRV_DO_NOTHING;
}

void FcitxRimeToggleVoice(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    // No flag is kept here: the dictation link's own state decides between start and stop, for the
    // hotkey as well.
    if (record->dictation->isWorking()) {
        record->dictation->stop();
    } else {
        record->dictation->start(record);
    }
}

INPUT_RETURN_VALUE ToggleFcitxRimeVoiceHotkey(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    if (!wenloraIsCurrent(instance)) return IRV_TO_PROCESS;
    // Set only when this press is about to start dictation, so it has to be tested before the
    // toggle below changes that state.
    if (!record->dictation->isWorking()) FcitxUISetStatusString(instance, "wenlora-voice", "voiceshow", "voiceshow");
    FcitxRimeToggleVoice(arg);
    return IRV_DO_NOTHING;
}

const char* FcitxRimeGetVoiceIcon(void*) { return "wenlora-voice"; }
