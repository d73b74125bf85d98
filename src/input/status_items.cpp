#include "status_items.h"

#include <fcitx/ui.h>

#include "companion_link.h"
#include "dictation_link.h"
#include "host_status.h"
#include "module_binding.h"
#include "norvishCfg.h"
#include "vexlelog.h"

namespace {

const char* const kItemNames[] = {"wenlora-wupin", "wenlora-voice", "wenlora-enzh", "wenlora-shuangpin",
                                  "wenlora-statusbar"};

// The visibility last given to the five names: -1 unknown. Host thread.
int shownItems = -1;
// The previous run ended in English: its English punctuation is still on.
// Host thread.
bool punctuationFromEnglish = false;

NorvishCfg* cfg() { return NorvishCfg::instance(); }

struct Texts {
    const char* shortText;
    const char* longText;
};

Texts enzhTexts() {
    const char* text = tr(cfg()->typesChinese() ? "中文" : "英文");
    return {text, text};
}
Texts wupinTexts() {
    return cfg()->usesFiveStroke() ? Texts{"五笔", tr("五笔正在使用")} : Texts{"拼音", tr("拼音正在使用")};
}
Texts shuangpinTexts() {
    const char* text = tr(cfg()->usesDoublePinyin() ? "双拼" : "全拼");
    return {text, text};
}
Texts statusBarTexts() {
    const char* text = cfg()->statusBarDisplay() != StatusBarDisplay::Hidden ? "显示状态栏" : "隐藏状态栏";
    return {text, tr(text)};
}

void setTexts(FcitxInstance* instance, const char* name, const Texts& texts) {
    FcitxUISetStatusString(instance, name, texts.shortText, texts.longText);
}

const char* enzhIcon(void*) { return cfg()->typesChinese() ? "@wenlora-active" : "@wenlora-inactive"; }
const char* wupinIcon(void*) { return cfg()->usesFiveStroke() ? "@wenlora-wubi" : "@wenlora-pinyin"; }
const char* shuangpinIcon(void*) {
    return cfg()->usesDoublePinyin() ? "@wenlora-shuangpin" : "@wenlora-quanpin";
}
const char* statusBarIcon(void*) {
    return cfg()->statusBarDisplay() == StatusBarDisplay::Shown ? "@wenlora-status-active" : "@wenlora-status-inactive";
}

// The items are registered with the binding, not the record (see
// module_binding.h): a click after Destroy does nothing.
template <void (*Toggle)(void*)>
void onClick(void*) {
    if (FcitxRime* record = module_binding::current()) Toggle(record);
}

}  // namespace

void FcitxRimeRegisterStatusItems(FcitxRime* record) {
    FcitxInstance* instance = record->owner;
    if (module_binding::firstTime(instance, "status items")) {
        void* arg = module_binding::arg();
        Texts t = enzhTexts();
        FcitxUIRegisterComplexStatus(instance, arg, "wenlora-enzh", t.shortText, t.longText,
                                     onClick<FcitxRimeToggleEnzh>, enzhIcon);
        t = wupinTexts();
        FcitxUIRegisterComplexStatus(instance, arg, "wenlora-wupin", t.shortText, t.longText,
                                     onClick<FcitxRimeToggleWuPin>, wupinIcon);
        t = shuangpinTexts();
        FcitxUIRegisterComplexStatus(instance, arg, "wenlora-shuangpin", t.shortText, t.longText,
                                     onClick<FcitxRimeToggleshuangpin>, shuangpinIcon);
        t = statusBarTexts();
        FcitxUIRegisterComplexStatus(instance, arg, "wenlora-statusbar", t.shortText, t.longText,
                                     onClick<FcitxRimeToggleStatusBarDisplay>, statusBarIcon);
    }
    shownItems = -1;
    setStatusItemsVisible(instance, false);
}

void setStatusItemsVisible(FcitxInstance* instance, bool visible) {
    if (shownItems == static_cast<int>(visible)) return;
    for (const char* name : kItemNames) FcitxUISetStatusVisable(instance, name, visible);
    shownItems = visible;
}

void FcitxRimeUpdateStatus(FcitxRime* record) { setTexts(record->owner, "wenlora-enzh", enzhTexts()); }

void FcitxRimeUpdateModeTexts(FcitxRime* record) {
    setTexts(record->owner, "wenlora-wupin", wupinTexts());
    setTexts(record->owner, "wenlora-shuangpin", shuangpinTexts());
    setTexts(record->owner, "wenlora-statusbar", statusBarTexts());
}

void FcitxRimeToggleEnzh(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    const bool chinese = cfg()->typesChinese();
    punctuationFromEnglish = false;
    // Punctuation follows the language: Chinese punctuation off when going
    // to English, back on when coming back.
    if (host_status::visible(instance, "punc") &&
        (chinese ? host_status::widePunctuation(instance) : host_status::latinPunctuation(instance))) {
        host_status::toggle(instance, "punc");
    }
    cfg()->enzh(storedValue(chinese ? Language::English : Language::Chinese));
    FcitxRimeUpdateStatus(record);
    if (wenloraIsCurrent(instance)) FcitxRimeResetImpl(record);
}

void FcitxRimeStartInChinese() {
    punctuationFromEnglish = cfg()->language() == Language::English;
    cfg()->enzh(storedValue(Language::Chinese));
}

void FcitxRimeSettleStartPunctuation(FcitxInstance* instance) {
    if (!punctuationFromEnglish) return;
    punctuationFromEnglish = false;
    if (host_status::visible(instance, "punc") && host_status::latinPunctuation(instance)) {
        host_status::toggle(instance, "punc");
    }
}

void FcitxRimeToggleWuPin(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    cfg()->input_mode(storedValue(cfg()->usesFiveStroke() ? InputMode::Pinyin : InputMode::FiveStroke));
    setTexts(record->owner, "wenlora-wupin", wupinTexts());
    FcitxRimeResetImpl(record);
}

void FcitxRimeToggleshuangpin(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    cfg()->phonetic_habit(
        storedValue(cfg()->usesDoublePinyin() ? PhoneticHabit::FullPinyin : PhoneticHabit::DoublePinyin));
    setTexts(record->owner, "wenlora-shuangpin", shuangpinTexts());
    cfg()->input_mode(storedValue(InputMode::Pinyin));  // choosing a pinyin scheme means typing pinyin
    setTexts(record->owner, "wenlora-wupin", wupinTexts());
    FcitxRimeResetImpl(record);
}

void FcitxRimeToggleStatusBarDisplay(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    cfg()->status_bar_display(storedValue(cfg()->statusBarDisplay() != StatusBarDisplay::Hidden
                                                     ? StatusBarDisplay::Hidden
                                                     : StatusBarDisplay::Shown));
    setTexts(record->owner, "wenlora-statusbar", statusBarTexts());
}

void ChttransIMChanged(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    bool visible = false;
    if (!wenloraIsCurrent(instance)) {
        companionLink().setGlobalIme(nullptr, "ChttransIMChanged");
        atStartingStatus = false;
    } else if (!atStartingStatus) {
        visible = true;
        companionLink().setGlobalIme(record, "ChttransIMChanged");
    }
    VEXLELOG_INFO("ChttransIMChanged | current state:%d, items %s",
                  static_cast<int>(FcitxInstanceGetCurrentStatev2(instance)), visible ? "shown" : "hidden");
    setStatusItemsVisible(instance, visible);
}

INPUT_RETURN_VALUE ToggleFcitxRimeInputEngineHotkey(void* arg) {
    FcitxRimeToggleWuPin(arg);
    return IRV_DO_NOTHING;
}

INPUT_RETURN_VALUE ToggleFcitxRimeChineseEnglishPunctuationHotkey(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    if (!host_status::visible(instance, "punc")) return IRV_TO_PROCESS;
    punctuationFromEnglish = false;  // the user chooses the punctuation
    if (cfg()->language() == Language::English && host_status::latinPunctuation(instance)) {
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
    if (dictationLink().isWorking()) {
        dictationLink().stop();
    } else {
        dictationLink().start(static_cast<FcitxRime*>(arg));
    }
}

INPUT_RETURN_VALUE ToggleFcitxRimeVoiceHotkey(void* arg) {
    FcitxInstance* instance = static_cast<FcitxRime*>(arg)->owner;
    if (!wenloraIsCurrent(instance)) return IRV_TO_PROCESS;
    if (!dictationLink().isWorking()) FcitxUISetStatusString(instance, "wenlora-voice", "voiceshow", "voiceshow");
    FcitxRimeToggleVoice(arg);
    return IRV_DO_NOTHING;
}

const char* FcitxRimeGetVoiceIcon(void*) { return "wenlora-voice"; }
