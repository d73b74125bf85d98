// The key callbacks: which keys the module takes, handing them to the typing
// session, committing its text, the full-width symbols, the Pause key that
// delivers companion commits, and the lone Shift that switches
// Chinese/English. The candidate window's click and page buttons are keys
// too: they land here. Host thread only.
#pragma once

#include <fcitx/candidate.h>
#include <fcitx/ime.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "key_rules.h"
#include "module_state.h"
#include "mutex.h"

// What the key callbacks remember between keys: the lone-Shift tap and the
// keys typed while the engine loads. One per module state.
struct KeyBookkeeping {
    thread_mutex keyStatusMutex;
    key_rules::ShiftTapDetector shiftTap;  // guarded by keyStatusMutex

    // Keys typed while the engine loads are held, in order, and replayed once
    // it is ready; when it failed to load, or is still loading after the
    // wait limit, the held keys are given to the application as their text
    // and later keys pass on untouched. Host thread, but the limit.
    struct HeldKey {
        FcitxKeySym sym;
        unsigned state;
    };
    std::vector<HeldKey> heldKeys;
    std::chrono::steady_clock::time_point firstHeldAt;
    std::atomic<int> heldKeyLimitMs{5000};
    bool holdingExpired = false;          // this load outlasted the limit: keys pass on
    bool reportedEngineUnusable = false;  // logged once per failure
};

INPUT_RETURN_VALUE FcitxRimeDoInput(void* arg, FcitxKeySym sym, unsigned int state);
INPUT_RETURN_VALUE FcitxRimeDoReleaseInput(void* arg, FcitxKeySym sym, unsigned int state);
// The key after the module's filters (also a candidate chosen with the mouse).
INPUT_RETURN_VALUE FcitxRimeDoInputReal(void* arg, FcitxKeySym sym, unsigned int state);
INPUT_RETURN_VALUE FcitxRimeDoInputSymbol(FcitxRime* record, FcitxKeySym sym);
// A candidate chosen with the mouse: as if its label digit had been typed.
INPUT_RETURN_VALUE FcitxRimeGetCandWord(void* arg, FcitxCandidateWord* cand);
// The host's page buttons and page keys.
boolean FcitxRimePaging(void* arg, boolean prev);

// Forgets the Shift-tap bookkeeping and the keys held while the engine
// loads (reset, Create, Destroy).
void resetKeyBookkeeping(KeyBookkeeping& keys);

// Keys typed while the engine loads are held and replayed once it is ready,
// so fcitx's thread never waits for it (while nothing is held, only a
// letter is held: every other key goes on at once). A key held longer than this limit
// (milliseconds), or held when the load failed, goes to the application as
// its text instead.
void setEngineWaitLimit(KeyBookkeeping& keys, int milliseconds);
// fcitx's thread, on every host tick: replays or releases held keys once
// the engine's load has ended or the limit has passed.
void serviceHeldKeys(FcitxRime* record);
