/*
 * Stands in for the fcitx host inside a test program. The extern "C" functions take the place of
 * fcitx's own and record in one shared Host what the module registers, commits and draws, while
 * the fake_fcitx functions play the user and the main loop by calling the recorded callbacks. A
 * key passes the hotkey filters, then the input method's DoInput, and afterwards the timers of no
 * delay run. The input method must be registered before a key can reach it. Nothing here takes a
 * lock, so calls belong on one thread.
 */
#include "fake_fcitx.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcitx/addon.h>
#include <fcitx/frontend.h>
#include <fcitx/module.h>

// The host's opaque records; only their addresses matter.
struct _FcitxInstance {
    int unused;
};
// The key last handed to DoInput or DoReleaseInput, for callbacks that ask the host for it instead
// of using their arguments.
struct _FcitxInputState {
    FcitxKeySym sym;
    unsigned state;
};
// Borrowed pointers into the current Host, so what the module writes lands directly in the fields
// the tests read. Each message adds one entry to types, while its text is joined to the rest.
struct _FcitxMessages {
    std::string* text;
    std::vector<int>* types;
};
struct _FcitxCandidateWordList {
    int unused;
};

namespace fake_fcitx {
namespace {

// A new instance per reset, as a new host would have; the old ones stay
// allocated so no address is ever handed out twice.
std::vector<std::unique_ptr<FcitxInstance>> g_instances;
FcitxInputState g_input;
FcitxInputContext g_ic{};
FcitxCandidateWordList g_list;
FcitxGlobalConfig g_config;
FcitxIM g_wenlora;
FcitxIM g_keyboard;
// Created by the first call of host() and replaced by reset(), so references into it must not be
// kept across a reset.
Host* g_host = nullptr;
_FcitxMessages g_preedit;
_FcitxMessages g_clientPreedit;

// Copies a Status into both C records fcitx hands out. They borrow the strings' buffers, so this
// must run again after any change to the name, the texts or the visibility; otherwise a record may
// point at a freed buffer or show the old state.
void refresh(Status& s) {
    s.simple.name = const_cast<char*>(s.name.c_str());
    s.simple.shortDescription = const_cast<char*>(s.shortText.c_str());
    s.simple.longDescription = const_cast<char*>(s.longText.c_str());
    s.simple.visible = s.visible;
    s.detailed.name = s.simple.name;
    s.detailed.shortDescription = s.simple.shortDescription;
    s.detailed.longDescription = s.simple.longDescription;
    s.detailed.visible = s.visible;
}

boolean stateOf(void* arg) { return static_cast<Status*>(arg)->on; }

// The list owns the three pointers of each word it was given, so they must come from malloc or be
// null. It has to run before the Host goes away, since the Host's destructor is not relied on to
// free them.
void freeCandidates() {
    for (Candidate& c : host().candidates) {
        free(c.word.strWord);
        free(c.word.strExtra);
        free(c.word.priv);
    }
    host().candidates.clear();
}

void clearWindow() {
    Host& h = host();
    h.preedit.clear();
    h.clientPreedit.clear();
    h.preeditTypes.clear();
    h.clientPreeditTypes.clear();
    freeCandidates();
    h.labels.clear();
    h.pageSize = 0;
    h.hasPrev = h.hasNext = false;
    h.paging = nullptr;
    // Below zero stands for no hint given since the window was cleared.
    h.layoutHint = -1;
}

}  // namespace

Host& host() {
    if (!g_host) reset();
    return *g_host;
}

void reset() {
    // The candidates are reached through host(), so they are freed while the old Host still
    // exists; with no Host yet, the call would lead back into reset().
    if (g_host) freeCandidates();
    delete g_host;
    g_host = new Host();
    g_instances.push_back(std::make_unique<FcitxInstance>());
    g_host->instance = g_instances.back().get();
    // The message records outlive the Host, so they are pointed at the new Host's strings; without
    // this they would still refer to the deleted one.
    g_preedit = {&g_host->preedit, &g_host->preeditTypes};
    g_clientPreedit = {&g_host->clientPreedit, &g_host->clientPreeditTypes};
    std::memset(&g_config, 0, sizeof g_config);
    g_wenlora.uniqueName = const_cast<char*>("wenlora");
    g_keyboard.uniqueName = const_cast<char*>("fcitx-keyboard-us");
}

// Adds a status item that belongs to the host, not the module. It is given no toggle callback
// here, and the short text follows the state: with on set, the item starts with onText.
Status& addHostStatus(const std::string& name, bool complex, const std::string& onText,
                      const std::string& offText, bool on) {
    Host& h = host();
    h.statuses.emplace_back();
    Status& s = h.statuses.back();
    s.name = name;
    s.complex = complex;
    s.on = on;
    s.onText = onText;
    s.offText = offText;
    s.shortText = on ? onText : offText;
    s.simple.getCurrentStatus = stateOf;
    // The record keeps the element's own address for stateOf, so the container must not move its
    // elements when others are added.
    s.simple.arg = &s;
    refresh(s);
    return s;
}

// Returns the first item of that name, or null. A second registration under the same name would
// stay hidden here, which is what countStatuses can show.
Status* findStatus(const std::string& name) {
    for (Status& s : host().statuses) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

int countStatuses(const std::string& name) {
    int n = 0;
    for (const Status& s : host().statuses) n += s.name == name;
    return n;
}

// Finds a filter by the description of its first hotkey; filters without a description are
// skipped. The pointer leads into the Host's own list and does not outlive a reset.
const FcitxHotkeyHook* hotkeyFilter(const std::string& name) {
    for (const FcitxHotkeyHook& h : host().hotkeyFilters) {
        if (h.hotkey[0].desc && name == h.hotkey[0].desc) return &h;
    }
    return nullptr;
}

void setVisible(Status& status, bool visible) {
    status.visible = visible;
    refresh(status);
}

namespace {

// Runs (and removes) the timers of no delay, or all of them: those are
// what fcitx's loop finds due in the pass that handled the keys.
void runTimersDue(bool withDelayed) {
    // Held timers are neither run nor dropped: they stay queued until a later pass finds the hold
    // lifted.
    if (host().holdTimers) return;
    std::vector<Host::Timeout>& all = host().timeouts;
    // The due timers are taken out of the list before the first callback runs, because a callback
    // may add or remove timers and would upset the loop. A timer added by a callback waits for the
    // next pass, even with no delay.
    std::vector<Host::Timeout> due;
    for (auto it = all.begin(); it != all.end();) {
        if (withDelayed || it->delayMs <= 0) {
            due.push_back(*it);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    for (const Host::Timeout& t : due) t.callback(t.arg);
}

void runTimersOfNoDelay() { runTimersDue(false); }

INPUT_RETURN_VALUE handleKey(FcitxKeySym sym, unsigned state) {
    Host& h = host();
    for (const FcitxHotkeyHook& hook : h.hotkeyFilters) {
        // A filter is matched by its first hotkey alone, and the modifier state must be equal, not
        // merely contain the wanted bits. FcitxKey_None marks an unset hotkey, which matches no
        // key.
        if (hook.hotkey[0].sym != FcitxKey_None && hook.hotkey[0].sym == sym && hook.hotkey[0].state == state) {
            const INPUT_RETURN_VALUE r = hook.hotkeyhandle(hook.arg);
            // IRV_TO_PROCESS means the filter passes the key on, so later filters and then DoInput
            // still get it; any other answer ends the handling here.
            if (r != IRV_TO_PROCESS) return r;
        }
    }
    g_input.sym = sym;
    g_input.state = state;
    const INPUT_RETURN_VALUE r = h.iface.DoInput(h.imArg, sym, state);
    // As in fcitx, this answer makes the host ask for the candidates, so the window is filled
    // before the key counts as handled.
    if (r == IRV_DISPLAY_CANDWORDS) h.iface.GetCandWords(h.imArg);
    return r;
}

}  // namespace

INPUT_RETURN_VALUE press(FcitxKeySym sym, unsigned state) {
    const INPUT_RETURN_VALUE r = handleKey(sym, state);
    runTimersOfNoDelay();
    return r;
}

// Keys that arrive within one pass of the main loop: with two keys, a timer of no delay set by the
// first runs after the second, whereas two calls of press would run it in between.
void pressTogether(const std::vector<FcitxKeySym>& syms) {
    for (FcitxKeySym sym : syms) handleKey(sym, 0);
    runTimersOfNoDelay();
}

// Releases go straight to the input method, past the hotkey filters, and run no timers.
INPUT_RETURN_VALUE release(FcitxKeySym sym, unsigned state) {
    g_input.sym = sym;
    g_input.state = state;
    return host().iface.DoReleaseInput(host().imArg, sym, state);
}

void type(const std::string& keys) {
    // Printable ASCII characters have the same values as their key symbols, so a cast is enough;
    // text beyond ASCII cannot be typed this way.
    for (char c : keys) press(c == ' ' ? FcitxKey_space : static_cast<FcitxKeySym>(c));
}

void resetInput() {
    host().iface.ResetIM(host().imArg);
    for (const FcitxIMEventHook& hook : host().resetHooks) hook.func(hook.arg);
}

void runTimers() { runTimersDue(true); }

void changeIM(bool wenlora) {
    // Set before the hooks run, so that a hook asking for the current input method already gets
    // the new one.
    host().wenloraCurrent = wenlora;
    for (const FcitxIMEventHook& hook : host().imChangedHooks) hook.func(hook.arg);
}

// Joins the commits in order and empties the list, so a second call returns an empty string unless
// something was committed in between.
std::string takeCommits() {
    std::string all;
    for (const std::string& c : host().commits) all += c;
    host().commits.clear();
    return all;
}

}  // namespace fake_fcitx

using fake_fcitx::host;
using fake_fcitx::Status;

extern "C" {

// ---- instance ----
void FcitxInstanceRegisterIMv2(FcitxInstance*, void* imclass, const char* uniqueName, const char*, const char*,
                               FcitxIMIFace iface, int, const char*) {
    host().imName = uniqueName;
    host().imArg = imclass;
    host().iface = iface;
    ++host().imRegistrations;
}
FcitxInputState* FcitxInstanceGetInputState(FcitxInstance*) { return &fake_fcitx::g_input; }
FcitxInputContext* FcitxInstanceGetCurrentIC(FcitxInstance*) {
    return host().focused ? &fake_fcitx::g_ic : nullptr;
}
void FcitxInstanceCommitString(FcitxInstance*, FcitxInputContext*, const char* str) {
    host().commits.push_back(str);
}
FcitxIM* FcitxInstanceGetCurrentIM(FcitxInstance*) {
    return host().wenloraCurrent ? &fake_fcitx::g_wenlora : &fake_fcitx::g_keyboard;
}
FcitxContextState FcitxInstanceGetCurrentStatev2(FcitxInstance*) { return IS_ACTIVE; }
FcitxAddon* FcitxInstanceGetCurrentUI(FcitxInstance*) {
    static FcitxAddon ui;
    if (host().currentUI.empty()) return nullptr;
    // The name borrows the Host's string and is set afresh on each call, so a test can change
    // currentUI at any time.
    ui.name = const_cast<char*>(host().currentUI.c_str());
    return &ui;
}
FcitxGlobalConfig* FcitxInstanceGetGlobalConfig(FcitxInstance*) {
    // As the host stores it: an int, which may be beyond the enumeration.
    std::memcpy(&fake_fcitx::g_config.iSwitchKey, &host().switchKey, sizeof(int));
    return &fake_fcitx::g_config;
}
void FcitxInstanceSetContext(FcitxInstance*, const char* key, const void*) { host().contexts.push_back(key); }
void FcitxInstanceCleanInputWindow(FcitxInstance*) { fake_fcitx::clearWindow(); }
uint64_t FcitxInstanceAddTimeout(FcitxInstance*, long int milliseconds, FcitxTimeoutCallback callback, void* arg) {
    const uint64_t id = host().nextTimeoutId++;
    host().timeouts.push_back({id, milliseconds, callback, arg});
    return id;
}
// Returns false for an unknown id, which includes a timer that has already run, since timers leave
// the list before their callback is called.
boolean FcitxInstanceRemoveTimeoutById(FcitxInstance*, uint64_t id) {
    auto& t = host().timeouts;
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it->id == id) {
            t.erase(it);
            return true;
        }
    }
    return false;
}

// ---- hooks ----
void FcitxInstanceRegisterHotkeyFilter(FcitxInstance*, FcitxHotkeyHook hook) { host().hotkeyFilters.push_back(hook); }
void FcitxInstanceRegisterResetInputHook(FcitxInstance*, FcitxIMEventHook hook) { host().resetHooks.push_back(hook); }
void FcitxInstanceRegisterInputFocusHook(FcitxInstance*, FcitxIMEventHook hook) { host().focusHooks.push_back(hook); }
void FcitxInstanceRegisterInputUnFocusHook(FcitxInstance*, FcitxIMEventHook hook) {
    host().unfocusHooks.push_back(hook);
}
void FcitxInstanceRegisterIMChangedHook(FcitxInstance*, FcitxIMEventHook hook) {
    host().imChangedHooks.push_back(hook);
}

// ---- input state ----
uint32_t FcitxInputStateGetKeySym(FcitxInputState* input) { return input->sym; }
uint32_t FcitxInputStateGetKeyState(FcitxInputState* input) { return input->state; }
FcitxMessages* FcitxInputStateGetPreedit(FcitxInputState*) { return &fake_fcitx::g_preedit; }
FcitxMessages* FcitxInputStateGetClientPreedit(FcitxInputState*) { return &fake_fcitx::g_clientPreedit; }
// Counts the calls and ignores the flag.
void FcitxInputStateSetShowCursor(FcitxInputState*, boolean) { ++host().compositionWindows; }
void FcitxInputStateSetCursorPos(FcitxInputState*, int pos) { host().cursor = pos; }
void FcitxInputStateSetClientCursorPos(FcitxInputState*, int pos) { host().clientCursor = pos; }
FcitxCandidateWordList* FcitxInputStateGetCandidateList(FcitxInputState*) { return &fake_fcitx::g_list; }
void FcitxMessagesAddMessageAtLast(FcitxMessages* messages, FcitxMessageType type, const char* fmt, ...) {
    // Longer messages are cut to 1023 bytes plus the terminator, which may split a UTF-8
    // character.
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    *messages->text += buffer;
    messages->types->push_back(type);
}

void FcitxMessagesSetMessageCount(FcitxMessages* messages, int count) {
    // Clearing is the one case carried out; any other count leaves the messages as they are.
    if (count == 0) {
        messages->text->clear();
        messages->types->clear();
    }
}

// ---- candidates ----
void FcitxCandidateWordAppend(FcitxCandidateWordList*, FcitxCandidateWord* word) {
    // The text is copied for the tests, while the word's pointers are taken over as they are and
    // freed with the list. The caller must not free them.
    host().candidates.push_back({word->strWord ? word->strWord : "", word->wordType, *word});
}
void FcitxCandidateWordSetChoose(FcitxCandidateWordList*, const char* labels) { host().labels = labels; }
void FcitxCandidateWordSetPageSize(FcitxCandidateWordList*, int size) { host().pageSize = size; }
void FcitxCandidateWordSetLayoutHint(FcitxCandidateWordList*, FcitxCandidateLayoutHint hint) {
    host().layoutHint = hint;
}
void FcitxCandidateWordSetOverridePaging(FcitxCandidateWordList*, boolean hasPrev, boolean hasNext,
                                         FcitxPaging paging, void* arg, FcitxDestroyNotify) {
    host().hasPrev = hasPrev;
    host().hasNext = hasNext;
    host().paging = paging;
    host().pagingArg = arg;
}

// ---- user interface ----
void FcitxUIUpdateInputWindow(FcitxInstance*) {}
void FcitxUIRegisterComplexStatus(FcitxInstance*, void* arg, const char* name, const char* shortDesc,
                                  const char* longDesc, void (*toggle)(void*), const char* (*icon)(void*)) {
    host().statuses.emplace_back();
    Status& s = host().statuses.back();
    s.name = name;
    s.shortText = shortDesc;
    s.longText = longDesc;
    s.toggle = toggle;
    s.icon = icon;
    s.arg = arg;
    fake_fcitx::refresh(s);
}
FcitxUIStatus* FcitxUIGetStatusByName(FcitxInstance*, const char* name) {
    Status* s = fake_fcitx::findStatus(name);
    // Simple and complex items have separate lookups, as in fcitx: asking for an item through the
    // wrong one gives null even though the name exists.
    return s && !s->complex ? &s->simple : nullptr;
}
FcitxUIComplexStatus* FcitxUIGetComplexStatusByName(FcitxInstance*, const char* name) {
    Status* s = fake_fcitx::findStatus(name);
    return s && s->complex ? &s->detailed : nullptr;
}
void FcitxUISetStatusVisable(FcitxInstance*, const char* name, boolean visible) {
    if (Status* s = fake_fcitx::findStatus(name)) {
        s->visible = visible;
        fake_fcitx::refresh(*s);
    }
}
void FcitxUISetStatusString(FcitxInstance*, const char* name, const char* shortDesc, const char* longDesc) {
    if (Status* s = fake_fcitx::findStatus(name)) {
        s->shortText = shortDesc;
        s->longText = longDesc;
        fake_fcitx::refresh(*s);
    }
}
void FcitxUIRefreshStatus(FcitxInstance*, const char* name) {
    if (Status* s = fake_fcitx::findStatus(name)) {
        ++s->redraws;
        fake_fcitx::refresh(*s);
    }
}
void FcitxUIUpdateStatus(FcitxInstance*, const char* name) {
    Status* s = fake_fcitx::findStatus(name);
    if (!s) return;
    ++s->toggles;
    // An item with a callback leaves the change of state to its owner; the others are flipped
    // here. For example, an item that is on with 全角标点 and 英文标点 as its texts goes off and shows
    // 英文标点.
    if (s->toggle) {
        s->toggle(s->arg);
        return;
    }
    s->on = !s->on;
    s->shortText = s->on ? s->onText : s->offText;
    fake_fcitx::refresh(*s);
}


// fcitx's add-on registry, holding only the notification add-on, whose
// function 0 (Show) records the notification.
UT_array* FcitxInstanceGetAddons(FcitxInstance*) { return nullptr; }
FcitxAddon* FcitxAddonsGetAddonByName(UT_array*, const char* name) {
    static FcitxAddon notify{};
    return host().notificationAddon && std::strcmp(name, "fcitx-freedesktop-notify") == 0 ? &notify : nullptr;
}
static void* fakeNotifyShow(void*, FcitxModuleFunctionArg args) {
    // A null argument is recorded as empty text, since a std::string cannot be built from a null
    // pointer. Argument 1 is not recorded.
    auto text = [&](int i) { return std::string(args.args[i] ? static_cast<const char*>(args.args[i]) : ""); };
    host().notifications.push_back({text(0), text(2), text(3), text(4)});
    return nullptr;
}
FcitxModuleFunction FcitxModuleFindFunction(FcitxAddon*, int id) { return id == 0 ? fakeNotifyShow : nullptr; }
void* FcitxModuleInvokeOnAddon(FcitxAddon* addon, FcitxModuleFunction func, FcitxModuleFunctionArg* args) {
    return func(addon, *args);
}

}  // extern "C"
