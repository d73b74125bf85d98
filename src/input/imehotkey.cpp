/*
 * Binds the configured hotkey texts to fcitx filters. Registering first rewrites old Ctrl+Alt
 * settings, then walks a table with one row per action: an enabled, usable text is parsed into the
 * row's static key pair, and any other outcome clears the pair. The filter itself is registered
 * once per instance, so later updates only change the pair it points to. When a key matches, the
 * handler looks up the current module and its manager and runs the action found there.
 */
#include "imehotkey.h"

#include <fcitx/hook.h>
#include <fcitx/instance.h>

#include <cstring>
#include <vector>

#include "module_binding.h"
#include "module_state.h"
#include "norvishCfg.h"
#include "sutils.h"
#include "text_toolkit.h"
#include "vexlelog.h"

namespace {

// The key each filter matches; fcitx keeps a pointer to the pair, so a change
// here takes effect in the registered filter at once. The second element
// stays zero. fcitx 4 cannot drop a filter, so they live as long as the
// process, like the filters, and not in the module state.
FcitxHotkey inputEngineHotkey[2];
FcitxHotkey chinese_english_punctuation[2];
FcitxHotkey simplified_traditional[2];
FcitxHotkey full_half_angle[2];

// A filter takes a plain function pointer, so each action gets its own instance of this template,
// with the member to call fixed at compile time. The key is passed on when the module, its manager
// or the action is missing.
template <HotkeyActions::Action HotkeyActions::*Member>
INPUT_RETURN_VALUE onHotkey(void*) {
    FcitxRime* record = module_binding::current();
    const CIMEHotKeyMgr* manager = record ? record->photkeymgr.get() : nullptr;
    const HotkeyActions::Action action = manager ? manager->actions().*Member : nullptr;
    return action ? action(record) : IRV_TO_PROCESS;
}

void clearPair(FcitxHotkey* pair) {
    for (int i = 0; i < 2; ++i) {
        pair[i].sym = FcitxKey_None;
        pair[i].state = 0;
    }
}

struct KeyName {
    const char* name;
    FcitxKeySym sym;
};

const KeyName kKeyNames[] = {
    {"Backspace", FcitxKey_BackSpace}, {"Enter", FcitxKey_Return}, {"←", FcitxKey_Left},
    {"↑", FcitxKey_Up},               {"→", FcitxKey_Right},     {"↓", FcitxKey_Down},
    {"Home", FcitxKey_Home},           {"End", FcitxKey_End},      {"plus", FcitxKey_plus},
    {",", FcitxKey_comma},             {".", FcitxKey_period},     {";", FcitxKey_semicolon},
    {"'", FcitxKey_apostrophe},        {"[", FcitxKey_bracketleft}, {"]", FcitxKey_bracketright},
    {"\\", FcitxKey_backslash},        {"-", FcitxKey_minus},      {"*", FcitxKey_asterisk},
    {"/", FcitxKey_slash},             {"=", FcitxKey_equal},
};

// Applies one name of a hotkey text; false when the name is unknown.
bool applyName(const std::string& name, FcitxKeySym& sym, unsigned& state) {
    if (name == "Ctrl") state |= FcitxKeyState_Ctrl;
    else if (name == "Alt") state |= FcitxKeyState_Alt;
    else if (name == "Shift") state |= FcitxKeyState_Shift;
    else if (name == "Super") state |= FcitxKeyState_Super;
    else if (name == "无") sym = FcitxKey_None;
    else if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        sym = static_cast<FcitxKeySym>(name[0]);
    else if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // Converting the number back to text rejects spellings that parse but are not exact: F01
        // gives 1, whose text "1" differs from "01". F12 gives n = 12 and so the symbol eleven
        // after F1, which relies on the function keys being numbered in sequence.
        int n = 0;
        if (!textkit::parseInt(name.substr(1), &n) || n < 1 || n > 12 || std::to_string(n) != name.substr(1))
            return false;
        sym = static_cast<FcitxKeySym>(FcitxKey_F1 + n - 1);
    } else {
        for (const KeyName& k : kKeyNames) {
            if (name == k.name) {
                sym = k.sym;
                return true;
            }
        }
        return false;
    }
    return true;
}

// A name without the blanks and quotes around it.
std::string trimmed(const std::string& part) {
    const std::string name = textkit::trimmed(part);
    if (name == "'") return name;  // the apostrophe key, not a quote
    return textkit::trimmed(name, "\"'");
}

}  // namespace

// One action's wiring: the pair its filter matches, the settings getters that feed it, and the
// manager's field that remembers the bound text. Registering and unregistering both loop over
// these rows, so an action is handled alike in both.
struct CIMEHotKeyMgr::Row {
    FcitxHotkey* pair;
    const char* name;  // the filter's name, also its desc
    INPUT_RETURN_VALUE (*handler)(void*);
    bool (NorvishCfg::*enabled)();
    std::string (NorvishCfg::*value)();
    std::string CIMEHotKeyMgr::*remembered;
};

CIMEHotKeyMgr::CIMEHotKeyMgr(_FcitxRime* record, const HotkeyActions& actions)
    : norvish_(record), actions_(actions) {}

CIMEHotKeyMgr::~CIMEHotKeyMgr() = default;

// Looks only for the two words, case-sensitively. "Ctrl+Shift" alone passes here and is refused
// later by HotkeyParseKey, because it names no key.
bool CIMEHotKeyMgr::isHotKeyOK(const std::string& text) {
    return text.find("Ctrl") != std::string::npos && text.find("Shift") != std::string::npos;
}

bool CIMEHotKeyMgr::HotkeyParseKey(const char* text, FcitxKeySym* sym, unsigned* state) {
    if (!text) return false;
    // The plus sign is also the separator, so a plus key is spelled out before splitting:
    // "Ctrl+Shift++" becomes "Ctrl+Shift+plus", whose last part is found in the key names.
    const std::string spelled = sp::str_replace(text, "++", "+plus");
    FcitxKeySym key = FcitxKey_None;
    unsigned modifiers = 0;
    size_t start = 0;
    for (;;) {
        const size_t plus = spelled.find('+', start);
        const std::string part = trimmed(spelled.substr(start, plus == std::string::npos ? std::string::npos
                                                                                          : plus - start));
        // The result is not needed: an unknown name leaves key and modifiers as they were, and a
        // text without any known key is caught after the loop. The outputs are written only on
        // success.
        applyName(part, key, modifiers);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    if (key == FcitxKey_None) return false;
    *sym = key;
    *state = modifiers;
    return true;
}

void CIMEHotKeyMgr::changeCtrlAlt2CtrlShift(NorvishCfg& settings) {
    NorvishCfg* cfg = &settings;
    struct Stored {
        std::string (NorvishCfg::*get)();
        int (NorvishCfg::*set)(const std::string&);
    };
    // Getter and setter share a name; the types of the two fields select the right overload. The
    // speech shortcut is converted here too, although no row below registers it.
    static const Stored kStored[] = {
        {&NorvishCfg::speech_shortcut_value, &NorvishCfg::speech_shortcut_value},
        {&NorvishCfg::input_engine_value, &NorvishCfg::input_engine_value},
        {&NorvishCfg::chinese_english_punctuation_value, &NorvishCfg::chinese_english_punctuation_value},
        {&NorvishCfg::simplified_traditional_value, &NorvishCfg::simplified_traditional_value},
        {&NorvishCfg::full_half_angle_value, &NorvishCfg::full_half_angle_value},
    };
    for (const Stored& s : kStored) {
        const std::string text = (cfg->*s.get)();
        // "Ctrl+Alt+P" is stored as "Ctrl+Shift+P". A text that already had Shift ends up naming
        // it twice, which parses the same because modifiers are or-ed together.
        if (text.find("Ctrl") != std::string::npos && text.find("Alt") != std::string::npos) {
            (cfg->*s.set)(sp::str_replace(text, "Alt", "Shift"));
        }
    }
}

bool CIMEHotKeyMgr::doRegiest(const Row& row, const std::string& text) {
    FcitxKeySym sym = FcitxKey_None;
    unsigned state = 0;
    if (!HotkeyParseKey(text.c_str(), &sym, &state)) {
        VEXLELOG_WARN("CIMEHotKeyMgr::doRegiest | %s[%s] paser err, not regist", row.name, text.c_str());
        return false;
    }
    // The pair is filled before the filter is registered, so a new filter has its key from the
    // start. The cast only satisfies the field's type: the name is a string literal and must not
    // be written through desc.
    row.pair[0].desc = const_cast<char*>(row.name);
    row.pair[0].sym = sym;
    row.pair[0].state = state;
    FcitxInstance* instance = norvish_->owner;
    // Registering again would add a second filter on the same pair, since fcitx keeps the first.
    // On later calls the assignments above are all that is needed.
    if (module_binding::firstTime(instance, row.name)) {
        FcitxHotkeyHook hook;
        hook.hotkey = row.pair;
        hook.hotkeyhandle = row.handler;
        hook.arg = module_binding::arg();
        FcitxInstanceRegisterHotkeyFilter(instance, hook);
    }
    return true;
}

int CIMEHotKeyMgr::RegistHotKey() {
    NorvishCfg* cfg = &norvish_->cfg;
    // Must come before the rows are read: isHotKeyOK demands Shift, so a stored Ctrl+Alt text
    // would be refused and its hotkey cleared.
    changeCtrlAlt2CtrlShift(*cfg);
    for (const Row& row : rows()) {
        const std::string text = (cfg->*row.value)();
        const bool usable = (cfg->*row.enabled)() && isHotKeyOK(text);
        if (usable && doRegiest(row, text)) {
            this->*row.remembered = text;
        } else {
            // Without this, a hotkey that was disabled or given an unusable text would go on
            // matching its previous key, because its filter is still registered.
            clearPair(row.pair);
            (this->*row.remembered).clear();
        }
    }
    return 0;
}

// The filters stay registered, so a later RegistHotKey brings the hotkeys back by filling the
// pairs again.
int CIMEHotKeyMgr::UnRegistHotKey() {
    for (const Row& row : rows()) {
        clearPair(row.pair);
        (this->*row.remembered).clear();
    }
    return 0;
}

// Built on first use and shared by all managers: the rows hold pointers to members, not to one
// manager's fields, and are applied to the object at hand.
const std::vector<CIMEHotKeyMgr::Row>& CIMEHotKeyMgr::rows() {
    static const std::vector<Row> kRows = {
        {inputEngineHotkey, "norvish_input_engine", onHotkey<&HotkeyActions::inputEngine>,
         &NorvishCfg::input_engine_enable, &NorvishCfg::input_engine_value, &CIMEHotKeyMgr::input_engine_value_},
        {chinese_english_punctuation, "norvish_chinese_english_punctuation",
         onHotkey<&HotkeyActions::chineseEnglishPunctuation>, &NorvishCfg::chinese_english_punctuation_enable,
         &NorvishCfg::chinese_english_punctuation_value, &CIMEHotKeyMgr::chinese_english_punctuation_value_},
        {simplified_traditional, "norvish_simplified_traditional", onHotkey<&HotkeyActions::simplifiedTraditional>,
         &NorvishCfg::simplified_traditional_enable, &NorvishCfg::simplified_traditional_value,
         &CIMEHotKeyMgr::simplified_traditional_value_},
        {full_half_angle, "norvish_full_half", onHotkey<&HotkeyActions::fullHalfAngle>,
         &NorvishCfg::full_half_angle_enable, &NorvishCfg::full_half_angle_value,
         &CIMEHotKeyMgr::full_half_angle_value_},
    };
    return kRows;
}
