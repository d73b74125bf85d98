#include "key_handling.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <fcitx-config/hotkey.h>
#include <fcitx-utils/utf8.h>

#include "candidate_window.h"
#include "companion_link.h"
#include "deferred_learning.h"
#include "deferred_window.h"
#include "engine_loader.h"
#include "host_call_queue.h"
#include "host_status.h"
#include "key_rules.h"
#include "mutex.h"
#include "norvishCfg.h"
#include "status_items.h"
#include "usage_tally.h"
#include "vexlelog.h"
#include "zor_session.h"

namespace {

// The host's "Disabled" choice for its extra trigger key: the host then
// leaves a lone Shift to the input method. (The host header's enumeration
// predates that choice and stops at 11.)
constexpr int kHostSwitchKeyDisabled = 18;

// The field's declared enumeration cannot hold 18 (its values fit in four
// bits), so reading it as that type is undefined: read the stored int.
int hostSwitchKey(const FcitxGlobalConfig& config) {
    static_assert(sizeof(config.iSwitchKey) == sizeof(int), "the host stores the trigger key as an int");
    int value = 0;
    std::memcpy(&value, &config.iSwitchKey, sizeof value);
    return value;
}

using HeldKey = KeyBookkeeping::HeldKey;
constexpr size_t kMaxHeldKeys = 64;

// A short wait covers the common race of a key typed right after start.
constexpr std::chrono::milliseconds kBriefEngineWait(200);

bool heldTooLong(const KeyBookkeeping& keys) {
    return !keys.heldKeys.empty() && std::chrono::steady_clock::now() - keys.firstHeldAt >
                                         std::chrono::milliseconds(keys.heldKeyLimitMs.load());
}

void reportUnusable(KeyBookkeeping& keys, EngineState state) {
    if (keys.reportedEngineUnusable) return;
    VEXLELOG_WARN("FcitxRimeDoInputReal | engine %s: keys go to the application", toString(state));
    keys.reportedEngineUnusable = true;
}

// The character a key types, empty for keys that type none (Return,
// BackSpace, arrows, modifiers).
std::string keyText(FcitxKeySym sym) {
    const uint32_t ch = FcitxKeySymToUnicode(sym);
    if (ch < 0x20 || ch == 0x7F) return std::string();
    char utf8[8] = {0};
    fcitx_ucs4_to_utf8(ch, utf8);
    return utf8;
}

// The held keys' characters, committed as typed (they cannot be passed on
// any more).
void releaseHeldAsText(FcitxRime* record) {
    std::vector<HeldKey>& heldKeys = record->keys->heldKeys;
    std::string text;
    for (const HeldKey& key : heldKeys) text += keyText(key.sym);
    heldKeys.clear();
    if (!text.empty()) commitToFocused(record, text.c_str());
}

void replayHeldKeys(FcitxRime* record) {
    std::vector<HeldKey> keys;
    keys.swap(record->keys->heldKeys);
    for (const HeldKey& key : keys) {
        if (FcitxRimeDoInputReal(record, key.sym, key.state) == IRV_TO_PROCESS) {
            record->keys->heldKeys.push_back(key);  // not the session's: its text goes to the application
            releaseHeldAsText(record);
        }
        // As fcitx does after every key: the next key (a digit, space)
        // chooses from the page built here.
        FcitxRimeGetCandWords(record);
    }
    FcitxUIUpdateInputWindow(record->owner);
}

void reportUsage(FcitxRime* record, const std::string& text) {
    const bool fiveStroke = record->cfg.usesFiveStroke();
    record->usage.add(fiveStroke ? "wubiWordCount" : "pinyinWordCount", key_rules::countCharacters(text));
    record->usage.add(fiveStroke ? "wubiCount" : "pinyinCount", 1);
}

// What one key did to the session, decided under the session lock and
// carried out after it is released.
struct KeyOutcome {
    int result = ZorSession::ZOR_TO_PROCESS;
    bool endedComposition = false;  // the key ended a composition before it was handled
    std::string committed;          // chosen words: learned, counted
    std::string rawLetters;         // Return: the typed letters as they stand
};

KeyOutcome runSession(FcitxRime* record, FcitxKeySym sym) {
    NorvishCfg* cfg = &record->cfg;
    ZorSession& sess = record->sess;
    Engine& e = record->e;
    KeyOutcome out;
    mutex_guard<thread_mutex> guard(sess.SessionLock());
    out.result = sess.ProcessKey(&e, sym);
    if (out.result == ZorSession::ZOR_END_AND_PROCESS) {
        out.endedComposition = true;
        sess.EndComposition(&e, out.committed);
        out.result = sess.ProcessKey(&e, sym);  // meets no composition now
        return out;
    }
    if (out.result == ZorSession::ZOR_COMMIT_RESULT) {
        if (sess.GetCommit(&e, sym, out.committed) && !out.committed.empty()) return out;
        out.committed.clear();
        out.result = ZorSession::ZOR_DISPLAY_CANDWORDS;
    }
    if (out.result != ZorSession::ZOR_DISPLAY_CANDWORDS) return out;
    if (sym == FcitxKey_Return) {
        const bool enterClears = cfg->usesFiveStroke() && cfg->fiveStrokeEnter() == FiveStrokeEnter::ClearCode;
        if (!enterClears) out.rawLetters = sess.DisplayWords();
        sess.Reset(&e, false);
    }
    return out;
}

// A lone Shift tap during a composition, with the setting on: the letters go
// as they stand and the composition ends.
void commitLettersAsTyped(FcitxRime* record) {
    if (!engineReady(record)) return;
    deferred_window::settle(record);  // the letters as the window shows them
    ZorSession& sess = record->sess;
    std::string letters;
    {
        mutex_guard<thread_mutex> guard(sess.SessionLock());
        letters = sess.DisplayWords();
        if (letters.empty()) return;
        sess.Reset(&record->e, false);
    }
    commitToFocused(record, letters.c_str());
    record->companion->setGlobalIme(record, "FcitxRimeDoReleaseInput");
    FcitxInstanceCleanInputWindow(record->owner);
    FcitxUIUpdateInputWindow(record->owner);
}

}  // namespace

void setEngineWaitLimit(KeyBookkeeping& keys, int milliseconds) {
    keys.heldKeyLimitMs = milliseconds;
    keys.holdingExpired = false;
}

void serviceHeldKeys(FcitxRime* record) {
    KeyBookkeeping& keys = *record->keys;
    if (keys.heldKeys.empty()) return;
    const EngineState state = record->loader.state();
    if (state == EngineState::Ready) {
        replayHeldKeys(record);
    } else if (state != EngineState::Loading || heldTooLong(keys)) {
        keys.holdingExpired = state == EngineState::Loading;
        reportUnusable(keys, state);
        releaseHeldAsText(record);
    }
}

void resetKeyBookkeeping(KeyBookkeeping& keys) {
    {
        mutex_guard<thread_mutex> guard(keys.keyStatusMutex);
        keys.shiftTap.reset();
    }
    // Held keys belong to the input context they were typed in.
    keys.heldKeys.clear();
    keys.holdingExpired = false;
}

INPUT_RETURN_VALUE FcitxRimeDoInput(void* arg, FcitxKeySym sym, unsigned int state) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    record->hostCalls->drain(record);
    record->atStartingStatus = false;
    {
        mutex_guard<thread_mutex> guard(record->keys->keyStatusMutex);
        record->keys->shiftTap.press(sym);
    }
    if (sym == FcitxKey_Pause) {
        std::string text;
        const uintptr_t focus = reinterpret_cast<uintptr_t>(FcitxInstanceGetCurrentIC(record->owner));
        switch (record->companion->takeCommit(text, focus)) {
        case CompanionLink::Take::Delivered:
            commitToFocused(record, text.c_str());
            return IRV_DISPLAY_CANDWORDS;
        case CompanionLink::Take::Dropped: return IRV_DO_NOTHING;  // our own wake-up key, nothing to type
        case CompanionLink::Take::Empty: break;
        }
    }
    if (record->cfg.typesChinese()) {
        if (key_rules::belongsToApplication(state)) return IRV_TO_PROCESS;
        FcitxInputState* input = FcitxInstanceGetInputState(record->owner);
        const FcitxKeySym rawSym = static_cast<FcitxKeySym>(FcitxInputStateGetKeySym(input));
        const unsigned rawState = FcitxInputStateGetKeyState(input);
        return FcitxRimeDoInputReal(record, rawSym, rawState & key_rules::kModifierMask);
    }
    if (const char* symbol = key_rules::englishModeSymbol(sym, host_status::fullWidthChars(record->owner))) {
        commitToFocused(record, symbol);
        return IRV_DISPLAY_CANDWORDS;
    }
    return IRV_TO_PROCESS;
}

INPUT_RETURN_VALUE FcitxRimeDoInputReal(void* arg, FcitxKeySym sym, unsigned int state) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    KeyBookkeeping& keys = *record->keys;
    std::vector<HeldKey>& heldKeys = keys.heldKeys;
    const EngineState engine =
        record->loader.waitSettled(heldKeys.empty() ? kBriefEngineWait : std::chrono::milliseconds(0));
    if (engine == EngineState::Loading && heldTooLong(keys)) keys.holdingExpired = true;
    if (engine == EngineState::Loading && !keys.holdingExpired) {
        // With nothing held there is no composition the key could begin,
        // edit or commit: it goes on now, through fcitx's punctuation and
        // width switches (held, only its bare character could be given back).
        if (heldKeys.empty() && !key_rules::beginsComposition(sym)) return FcitxRimeDoInputSymbol(record, sym);
        if (heldKeys.empty()) keys.firstHeldAt = std::chrono::steady_clock::now();
        if (heldKeys.size() < kMaxHeldKeys) heldKeys.push_back({sym, state});
        return IRV_DISPLAY_CANDWORDS;
    }
    if (engine != EngineState::Ready) {
        reportUnusable(keys, engine);
        releaseHeldAsText(record);
        return IRV_TO_PROCESS;
    }
    keys.reportedEngineUnusable = false;
    keys.holdingExpired = false;
    if (!heldKeys.empty()) replayHeldKeys(record);
    // Every other key may read the page: it is made for the letters before.
    const bool extends = key_rules::extendsComposition(sym);
    if (!extends) deferred_window::settle(record);
    const KeyOutcome out = runSession(record, sym);
    if (!out.committed.empty()) {
        commitToFocused(record, out.committed.c_str());
        VEXLELOG_DEBUG("FcitxRimeDoInputReal | committed %d characters", key_rules::countCharacters(out.committed));
        reportUsage(record, out.committed);
        deferred_learning::defer(record);
        record->companion->setGlobalIme(record, "FcitxRimeDoInputReal");
    } else if (!out.rawLetters.empty()) {
        commitToFocused(record, out.rawLetters.c_str());
        record->companion->setGlobalIme(record, "FcitxRimeDoInputReal");
    }
    if (extends && out.result == ZorSession::ZOR_DISPLAY_CANDWORDS && out.committed.empty() && !out.endedComposition) {
        // Only the keys changed: the page is decoded once for the letters
        // read with this one (deferred_window.h).
        deferred_window::defer(record);
        return IRV_DO_NOTHING;
    }
    if (out.result != ZorSession::ZOR_TO_PROCESS) return IRV_DISPLAY_CANDWORDS;
    if (out.endedComposition) {
        // The key goes on as if nothing had been composed (fcitx's
        // punctuation, the application): the window it ended goes now, so
        // fcitx does not take the key for its candidates.
        FcitxInstanceCleanInputWindow(record->owner);
        FcitxUIUpdateInputWindow(record->owner);
    }
    return FcitxRimeDoInputSymbol(record, sym);
}

INPUT_RETURN_VALUE FcitxRimeDoInputSymbol(FcitxRime* record, FcitxKeySym sym) {
    FcitxInstance* instance = record->owner;
    const bool fullWidth = host_status::fullWidthChars(instance);
    const char* symbol = key_rules::fullWidthSymbol(sym, fullWidth, !fullWidth && host_status::widePunctuation(instance));
    if (!symbol) return IRV_TO_PROCESS;
    commitToFocused(record, symbol);
    return IRV_DISPLAY_CANDWORDS;
}

INPUT_RETURN_VALUE FcitxRimeDoReleaseInput(void* arg, FcitxKeySym sym, unsigned int state) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    bool switchesLanguage = false;  // the host leaves the lone Shift to us
    if (key_rules::isShift(sym)) {
        FcitxGlobalConfig* config = FcitxInstanceGetGlobalConfig(record->owner);
        switchesLanguage = config && hostSwitchKey(*config) == kHostSwitchKeyDisabled;
    }
    bool tap = false;
    {
        mutex_guard<thread_mutex> guard(record->keys->keyStatusMutex);
        tap = record->keys->shiftTap.release(sym, state);
    }
    // Only the release tells a lone Shift from Shift held for another key.
    if (tap && record->cfg.exchange_handle()) commitLettersAsTyped(record);
    if (tap && switchesLanguage) {
        FcitxRimeToggleEnzh(record);
        record->companion->wakeCommitQueue();
    }
    return IRV_TO_PROCESS;
}

INPUT_RETURN_VALUE FcitxRimeGetCandWord(void* arg, FcitxCandidateWord* cand) {
    const FcitxKeySym label = candidateLabelKey(cand);
    if (label == FcitxKey_None) return IRV_DISPLAY_CANDWORDS;
    return FcitxRimeDoInputReal(arg, label, 0);
}

boolean FcitxRimePaging(void* arg, boolean prev) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    if (!engineReady(record)) return true;
    deferred_window::settle(record);  // the page turned from is the one of the keys typed
    int result;
    {
        mutex_guard<thread_mutex> guard(record->sess.SessionLock());
        result = record->sess.ProcessKey(&record->e, prev ? FcitxKey_Page_Up : FcitxKey_Page_Down);
    }
    if (result == ZorSession::ZOR_DISPLAY_CANDWORDS) {
        FcitxRimeGetCandWords(record);
        FcitxUIUpdateInputWindow(record->owner);
    }
    return true;
}
