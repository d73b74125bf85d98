/*
 * Turns key presses and releases from fcitx into committed text and language switches. A press
 * first runs the queued host calls and is noted for Shift-tap detection. In Chinese mode it then
 * waits for the engine, goes through the session under its lock, and falls back to the full-width
 * symbols when the session declines it; in English mode only a symbol lookup remains. Text is
 * committed after the session lock is released. A release only feeds the tap detector, which may
 * switch the language.
 */
#include "key_handling.h"

#include <nubi/NubiApi.h>

#include <atomic>
#include <chrono>
#include <string>

#include "companion_link.h"
#include "host_call_queue.h"
#include "host_status.h"
#include "key_rules.h"
#include "mutex.h"
#include "norvishCfg.h"
#include "status_items.h"
#include "vexlelog.h"

namespace {

// The host's "Disabled" choice for its extra trigger key: the host then
// leaves a lone Shift to the input method. (The host header's enumeration
// predates that choice and stops at 11.)
constexpr int kHostSwitchKeyDisabled = 18;

thread_mutex keyStatusMutex;
key_rules::ShiftTapDetector shiftTap;  // guarded by keyStatusMutex

std::atomic<int> engineWaitLimitMs{3000};
// Gives one warning per stretch of refused keys: the first sets it, and the next key that finds
// the engine ready clears it.
bool reportedEngineUnusable = false;  // host thread

// Waits (bounded) for an engine that is still loading; false when keys must
// go to the application because there is no usable engine.
bool engineUsable() {
    // Any state but Ready refuses the key, including a load still going on when the limit runs
    // out. The refusal is not remembered, so the next key asks again.
    const EngineState state = engineLoader().waitSettled(std::chrono::milliseconds(engineWaitLimitMs.load()));
    if (state == EngineState::Ready) {
        reportedEngineUnusable = false;
        return true;
    }
    if (!reportedEngineUnusable) {
        VEXLELOG_WARN("FcitxRimeDoInputReal | engine %s: keys go to the application", toString(state));
        reportedEngineUnusable = true;
    }
    return false;
}

void reportUsage(const std::string& text) {
    // Input mode 2 is five-stroke. Each call raises one counter by the character count and the
    // other by exactly 1; raw letters are not reported here.
    const bool fiveStroke = NorvishCfg::instance()->input_mode() == 2;
    NubiApi::StatLog(fiveStroke ? "wubiWordCount" : "pinyinWordCount", key_rules::countCharacters(text));
    NubiApi::StatLog(fiveStroke ? "wubiCount" : "pinyinCount", 1);
}

// What one key did to the session, decided under the session lock and
// carried out after it is released.
struct KeyOutcome {
    int result = ZorSession::ZOR_TO_PROCESS;
    // At most one of this and rawLetters is filled, because a commit returns before the raw
    // letters are considered.
    std::string committed;   // chosen words: learned, counted
    std::string rawLetters;  // Return or a lone Shift: the typed letters as they stand
};

KeyOutcome runSession(FcitxKeySym sym, unsigned state) {
    NorvishCfg* cfg = NorvishCfg::instance();
    KeyOutcome out;
    mutex_guard<thread_mutex> guard(sess.SessionLock());
    out.result = sess.ProcessKey(&e, sym);
    if (out.result == ZorSession::ZOR_COMMIT_RESULT) {
        // A commit result without text is treated as a display result, so the key still counts as
        // used and the Shift and Return rules below still apply.
        if (sess.GetCommit(&e, sym, out.committed) && !out.committed.empty()) return out;
        out.committed.clear();
        out.result = ZorSession::ZOR_DISPLAY_CANDWORDS;
    }
    if (out.result != ZorSession::ZOR_DISPLAY_CANDWORDS) return out;
    // A Shift pressed with another modifier leaves the composition alone, as does a lone one when
    // exchange_handle is off.
    if (key_rules::isShift(sym) && state == 0) {
        if (cfg->exchange_handle()) {
            out.rawLetters = sess.DisplayWords();
            sess.Reset(&e, false);
        }
    } else if (sym == FcitxKey_Return) {
        // Return drops the letters only when both values are 2; mode 2 with function 1 still
        // commits them. The letters are read before the reset because they come from the session
        // itself.
        const bool enterClears = cfg->input_mode() == 2 && cfg->five_stroke_enter_function() == 2;
        if (!enterClears) out.rawLetters = sess.DisplayWords();
        sess.Reset(&e, false);
    }
    return out;
}

}  // namespace

void setEngineWaitLimit(int milliseconds) { engineWaitLimitMs = milliseconds; }

void resetKeyBookkeeping() {
    mutex_guard<thread_mutex> guard(keyStatusMutex);
    shiftTap.reset();
}

INPUT_RETURN_VALUE FcitxRimeDoInput(void* arg, FcitxKeySym sym, unsigned int state) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    // Runs first so that changes posted by other threads, such as a punctuation toggle, are in
    // force before this key is judged.
    hostCalls().drain(record);
    atStartingStatus = false;
    {
        mutex_guard<thread_mutex> guard(keyStatusMutex);
        // Told of every press, including those later passed on, so that a key typed while Shift is
        // held is seen.
        shiftTap.press(sym);
    }
    // With no commit waiting, Pause carries on below like any other key.
    if (sym == FcitxKey_Pause) {
        std::string text;
        if (companionLink().takeCommit(text)) {
            commitToFocused(record, text.c_str());
            return IRV_DISPLAY_CANDWORDS;
        }
    }
    if (NorvishCfg::instance()->enzh() == 1) {
        if (key_rules::belongsToApplication(state)) return IRV_TO_PROCESS;
        FcitxInputState* input = FcitxInstanceGetInputState(record->owner);
        const FcitxKeySym rawSym = static_cast<FcitxKeySym>(FcitxInputStateGetKeySym(input));
        const unsigned rawState = FcitxInputStateGetKeyState(input);
        // The mask matters for a lone Shift: a leftover bit outside it would make the state == 0
        // test in runSession fail.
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
    if (!engineUsable()) return IRV_TO_PROCESS;
    const KeyOutcome out = runSession(sym, state);
    // The symbol step runs after runSession has returned and so without the session lock.
    if (out.result == ZorSession::ZOR_TO_PROCESS) return FcitxRimeDoInputSymbol(record, sym);
    if (!out.committed.empty()) {
        commitToFocused(record, out.committed.c_str());
        reportUsage(out.committed);
        companionLink().setGlobalIme(record, "FcitxRimeDoInputReal");
        return IRV_DISPLAY_CANDWORDS;
    }
    if (!out.rawLetters.empty()) {
        commitToFocused(record, out.rawLetters.c_str());
        companionLink().setGlobalIme(record, "FcitxRimeDoInputReal");
    }
    // Also reached when nothing was committed, for example after Return cleared five-stroke
    // letters: the key is used up all the same.
    return IRV_DISPLAY_CANDWORDS;
}

INPUT_RETURN_VALUE FcitxRimeDoInputSymbol(FcitxRime* record, FcitxKeySym sym) {
    FcitxInstance* instance = record->owner;
    const bool fullWidth = host_status::fullWidthChars(instance);
    // Full-width characters take precedence: the punctuation status is consulted only when they
    // are off, so the two flags are never both true.
    const char* symbol = key_rules::fullWidthSymbol(sym, fullWidth, !fullWidth && host_status::widePunctuation(instance));
    if (!symbol) return IRV_TO_PROCESS;
    commitToFocused(record, symbol);
    return IRV_DISPLAY_CANDWORDS;
}

INPUT_RETURN_VALUE FcitxRimeDoReleaseInput(void* arg, FcitxKeySym sym, unsigned int state) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    bool enabled = false;
    if (key_rules::isShift(sym)) {
        FcitxGlobalConfig* config = FcitxInstanceGetGlobalConfig(record->owner);
        enabled = config && static_cast<int>(config->iSwitchKey) == kHostSwitchKeyDisabled;
    }
    bool tap = false;
    {
        mutex_guard<thread_mutex> guard(keyStatusMutex);
        tap = shiftTap.release(sym, state, enabled);
    }
    // Acted on after keyStatusMutex is released, since resetKeyBookkeeping takes the same mutex.
    // The release goes on to the application even when it switched the language.
    if (tap) {
        FcitxRimeToggleEnzh(record);
        companionLink().wakeCommitQueue();
    }
    return IRV_TO_PROCESS;
}
