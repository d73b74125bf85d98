/*
 * Turns the settings into the texts, icon names and visibility of the status items. The texts are
 * pushed: showStatusTexts() looks them up for one item and hands them to fcitx, so it must run
 * again after a setting changes. The icons are pulled: each getter reads the running module's
 * settings when it is called. The visibility last given is remembered in the module's statusItems,
 * so an unchanged state causes no calls to fcitx.
 */
#include "status_display.h"

#include <fcitx/ui.h>

#include "module_binding.h"
#include "norvishCfg.h"
#include "translated_text.h"

namespace {

// The voice item has no StatusItem value, so in this file only the visibility calls reach it,
// through this list.
const char* const kItemNames[] = {"wenlora-wupin", "wenlora-voice", "wenlora-enzh", "wenlora-shuangpin",
                                  "wenlora-statusbar"};

StatusTexts enzhTexts(NorvishCfg& cfg) {
    const char* text = tr(cfg.typesChinese() ? "中文" : "英文");
    return {text, text};
}
StatusTexts wupinTexts(NorvishCfg& cfg) {
    // Only the long text goes through tr(); the short one is the same in each language.
    return cfg.usesFiveStroke() ? StatusTexts{"五笔", tr("五笔正在使用")} : StatusTexts{"拼音", tr("拼音正在使用")};
}
StatusTexts shuangpinTexts(NorvishCfg& cfg) {
    const char* text = tr(cfg.usesDoublePinyin() ? "双拼" : "全拼");
    return {text, text};
}
StatusTexts statusBarTexts(NorvishCfg& cfg) {
    const char* text = cfg.statusBarDisplay() != StatusBarDisplay::Hidden ? "显示状态栏" : "隐藏状态栏";
    return {text, tr(text)};
}

// The icon named by `Rule` for the current module's settings; the first
// icon when no module runs.
template <bool (*Rule)(NorvishCfg&)>
const char* iconFor(const char* whenTrue, const char* whenFalse) {
    // Looked up on each call instead of taken from the getter's argument, so the icons follow
    // whichever record is current.
    FcitxRime* record = module_binding::current();
    return !record || Rule(record->cfg) ? whenTrue : whenFalse;
}

bool typesChinese(NorvishCfg& cfg) { return cfg.typesChinese(); }
bool usesFiveStroke(NorvishCfg& cfg) { return cfg.usesFiveStroke(); }
bool usesDoublePinyin(NorvishCfg& cfg) { return cfg.usesDoublePinyin(); }
bool showsStatusBar(NorvishCfg& cfg) { return cfg.statusBarDisplay() == StatusBarDisplay::Shown; }

}  // namespace

const char* statusItemName(StatusItem item) {
    switch (item) {
    case StatusItem::Enzh: return "wenlora-enzh";
    case StatusItem::WuPin: return "wenlora-wupin";
    case StatusItem::Shuangpin: return "wenlora-shuangpin";
    case StatusItem::StatusBar: return "wenlora-statusbar";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

StatusTexts statusTexts(NorvishCfg& cfg, StatusItem item) {
    switch (item) {
    case StatusItem::Enzh: return enzhTexts(cfg);
    case StatusItem::WuPin: return wupinTexts(cfg);
    case StatusItem::Shuangpin: return shuangpinTexts(cfg);
    case StatusItem::StatusBar: return statusBarTexts(cfg);
    }
    return {"", ""};
}

void showStatusTexts(FcitxRime* record, StatusItem item) {
    const StatusTexts texts = statusTexts(record->cfg, item);
    FcitxUISetStatusString(record->owner, statusItemName(item), texts.shortText, texts.longText);
}

const char* FcitxRimeGetEnzhIcon(void*) { return iconFor<typesChinese>("@wenlora-active", "@wenlora-inactive"); }
const char* FcitxRimeGetWuPinIcon(void*) { return iconFor<usesFiveStroke>("@wenlora-wubi", "@wenlora-pinyin"); }
const char* FcitxRimeGetshuangpinIcon(void*) {
    return iconFor<usesDoublePinyin>("@wenlora-shuangpin", "@wenlora-quanpin");
}
const char* FcitxRimeGetStatusBarDisplayIcon(void*) {
    return iconFor<showsStatusBar>("@wenlora-status-active", "@wenlora-status-inactive");
}

void setStatusItemsVisible(FcitxRime* record, bool visible) {
    int& shown = record->statusItems->shown;
    // The unknown state -1 equals neither 0 nor 1, so the first call gets through.
    if (shown == static_cast<int>(visible)) return;
    for (const char* name : kItemNames) FcitxUISetStatusVisable(record->owner, name, visible);
    shown = visible;
}

void hideStatusItems(FcitxRime* record) {
    // Without this, a last state of 0 would make the call below return early and leave freshly
    // registered names as they are.
    record->statusItems->shown = -1;
    setStatusItemsVisible(record, false);
}

void FcitxRimeUpdateStatus(FcitxRime* record) { showStatusTexts(record, StatusItem::Enzh); }

void FcitxRimeUpdateModeTexts(FcitxRime* record) {
    showStatusTexts(record, StatusItem::WuPin);
    showStatusTexts(record, StatusItem::Shuangpin);
    showStatusTexts(record, StatusItem::StatusBar);
}
