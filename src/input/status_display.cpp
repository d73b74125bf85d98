#include "status_display.h"

#include <fcitx/ui.h>

#include "norvishCfg.h"
#include "translated_text.h"

namespace {

const char* const kItemNames[] = {"wenlora-wupin", "wenlora-voice", "wenlora-enzh", "wenlora-shuangpin",
                                  "wenlora-statusbar"};

NorvishCfg* moduleSettings() { return NorvishCfg::instance(); }

StatusTexts enzhTexts() {
    const char* text = tr(moduleSettings()->typesChinese() ? "中文" : "英文");
    return {text, text};
}
StatusTexts wupinTexts() {
    return moduleSettings()->usesFiveStroke() ? StatusTexts{"五笔", tr("五笔正在使用")} : StatusTexts{"拼音", tr("拼音正在使用")};
}
StatusTexts shuangpinTexts() {
    const char* text = tr(moduleSettings()->usesDoublePinyin() ? "双拼" : "全拼");
    return {text, text};
}
StatusTexts statusBarTexts() {
    const char* text = moduleSettings()->statusBarDisplay() != StatusBarDisplay::Hidden ? "显示状态栏" : "隐藏状态栏";
    return {text, tr(text)};
}

}  // namespace

const char* statusItemName(StatusItem item) {
    switch (item) {
    case StatusItem::Enzh: return "wenlora-enzh";
    case StatusItem::WuPin: return "wenlora-wupin";
    case StatusItem::Shuangpin: return "wenlora-shuangpin";
    case StatusItem::StatusBar: return "wenlora-statusbar";
    }
    return "";
}

StatusTexts statusTexts(StatusItem item) {
    switch (item) {
    case StatusItem::Enzh: return enzhTexts();
    case StatusItem::WuPin: return wupinTexts();
    case StatusItem::Shuangpin: return shuangpinTexts();
    case StatusItem::StatusBar: return statusBarTexts();
    }
    return {"", ""};
}

void showStatusTexts(FcitxRime* record, StatusItem item) {
    const StatusTexts texts = statusTexts(item);
    FcitxUISetStatusString(record->owner, statusItemName(item), texts.shortText, texts.longText);
}

const char* FcitxRimeGetEnzhIcon(void*) { return moduleSettings()->typesChinese() ? "@wenlora-active" : "@wenlora-inactive"; }
const char* FcitxRimeGetWuPinIcon(void*) { return moduleSettings()->usesFiveStroke() ? "@wenlora-wubi" : "@wenlora-pinyin"; }
const char* FcitxRimeGetshuangpinIcon(void*) {
    return moduleSettings()->usesDoublePinyin() ? "@wenlora-shuangpin" : "@wenlora-quanpin";
}
const char* FcitxRimeGetStatusBarDisplayIcon(void*) {
    return moduleSettings()->statusBarDisplay() == StatusBarDisplay::Shown ? "@wenlora-status-active" : "@wenlora-status-inactive";
}

void setStatusItemsVisible(FcitxRime* record, bool visible) {
    int& shown = record->statusItems->shown;
    if (shown == static_cast<int>(visible)) return;
    for (const char* name : kItemNames) FcitxUISetStatusVisable(record->owner, name, visible);
    shown = visible;
}

void hideStatusItems(FcitxRime* record) {
    record->statusItems->shown = -1;
    setStatusItemsVisible(record, false);
}

void FcitxRimeUpdateStatus(FcitxRime* record) { showStatusTexts(record, StatusItem::Enzh); }

void FcitxRimeUpdateModeTexts(FcitxRime* record) {
    showStatusTexts(record, StatusItem::WuPin);
    showStatusTexts(record, StatusItem::Shuangpin);
    showStatusTexts(record, StatusItem::StatusBar);
}
