// The configurable global hotkeys: pinyin/five-stroke, Chinese/English
// punctuation, simplified/traditional and full/half width. The settings
// program stores each as a text such as "Ctrl+Shift+X" ("无" for none); the
// manager parses them and keeps one fcitx hotkey filter per action.
//
// fcitx 4 cannot remove a hotkey filter, so each action's filter is
// registered once per fcitx instance and then only the key it matches is
// changed in place: a disabled, refused or "无" hotkey matches no key. The
// filters reach the module through a process-wide binding, never through the
// module state, so a filter that outlives the module (after Destroy) does
// nothing and passes its key on; while the module runs, a filter finds its
// action in the state's manager. What each hotkey does is handed over by the
// module's wiring (the constructor), so the manager knows no toggle.
//
// Host thread only.
#pragma once

#include <string>
#include <vector>

#include <fcitx-config/hotkey.h>
#include <fcitx/ime.h>

struct _FcitxRime;
class NorvishCfg;

// What each hotkey does, called with the module record: IRV_DO_NOTHING when
// the key was used, IRV_TO_PROCESS when it goes on. A hotkey without an
// action passes its key on.
struct HotkeyActions {
    using Action = INPUT_RETURN_VALUE (*)(void* record);
    Action inputEngine = nullptr;
    Action chineseEnglishPunctuation = nullptr;
    Action simplifiedTraditional = nullptr;
    Action fullHalfAngle = nullptr;
};

class CIMEHotKeyMgr {
public:
    CIMEHotKeyMgr(_FcitxRime* record, const HotkeyActions& actions);
    ~CIMEHotKeyMgr();
    CIMEHotKeyMgr(const CIMEHotKeyMgr&) = delete;
    CIMEHotKeyMgr& operator=(const CIMEHotKeyMgr&) = delete;

    // Reads the settings and sets every action's key; returns 0.
    int RegistHotKey();
    int UpdateHotKey() { return RegistHotKey(); }
    // Makes every filter match no key and unbinds the actions from the
    // record; returns 0.
    int UnRegistHotKey();

    // Parses "Ctrl+Shift+X": modifiers accumulate, the key named last wins;
    // "++" at the end names the "+" key. False when the text names no key
    // ("无" last among key names, or modifiers only).
    static bool HotkeyParseKey(const char* text, FcitxKeySym* sym, unsigned* state);
    // A usable hotkey holds both Ctrl and Shift.
    static bool isHotKeyOK(const std::string& text);
    // Stored combinations with Ctrl and Alt become Ctrl and Shift for good.
    static void changeCtrlAlt2CtrlShift(NorvishCfg& cfg);

    const HotkeyActions& actions() const { return actions_; }

    // The text each action was last bound to ("" when it matches no key).
    const std::string& input_engine_value() const { return input_engine_value_; }
    const std::string& chinese_english_punctuation_value() const { return chinese_english_punctuation_value_; }
    const std::string& simplified_traditional_value() const { return simplified_traditional_value_; }
    const std::string& full_half_angle_value() const { return full_half_angle_value_; }

private:
    struct Row;
    static const std::vector<Row>& rows();
    // Binds the row's filter to `text`; false (the filter then matches no
    // key) when the text names no key.
    bool doRegiest(const Row& row, const std::string& text);

    _FcitxRime* norvish_;
    HotkeyActions actions_;
    std::string input_engine_value_;
    std::string chinese_english_punctuation_value_;
    std::string simplified_traditional_value_;
    std::string full_half_angle_value_;
};
