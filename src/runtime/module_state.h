// The module's state: one object per Create. FcitxRimeCreate makes it and
// hands it to fcitx as the input method's instance pointer, so every
// callback receives it as its argument; FcitxRimeDestroy stops what runs on
// it and deletes it. Registrations fcitx keeps beyond Destroy (hotkey
// filters, hooks, status items) reach it through module_binding.h.
//
// Nothing of the module's mutable state lives outside it, except what fcitx
// or the process forces to outlive it (each says why where it is defined).
//
// Lifetime, from the declarations down: the settings, the host-call queue
// and the links first, since everything after them may use them; then the
// engine and the session; the loader, the companion start and the panel
// keeper are declared after them, so when the object goes their threads are
// stopped and joined before the engine and the session they use. Destroy stops them all
// explicitly anyway, and releases the engine first. The parts of the input
// layer (key bookkeeping, status items, candidate window, hotkeys) are made
// by Create and go with the object; their types are the input layer's, so
// the object is assembled (constructor and destructor) by the module's entry.
//
// When fcitx ends the process with exit() and no Destroy, the exit teardown
// stops the threads and releases the engine; the object itself then stays,
// reachable through the binding, until the process is gone.
//
// Threads and locks:
// - `sess` is guarded by its own lock (`sess.SessionLock()`), held from a call
//   to the last read of what it filled. Lock order: the command handler's
//   locks first, then the session lock, then the engine's; fcitx's thread
//   never waits for a command handler lock while it holds the session lock.
// - `e` is written by the engine thread while it loads; fcitx's thread and
//   the companion handler touch it only once engineReady() (the handler gets
//   it at the first reset, and loses it at Destroy before it is released).
// - `loader` is safe from any thread.
// - Everything else: fcitx's thread only, unless its part says otherwise.
#pragma once

#include <atomic>

#include <fcitx/ime.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <cstdint>
#include <memory>

#include "companion_link.h"
#include "dictation_link.h"
#include "engine_loader.h"
#include "host_call_queue.h"
#include "host_timer.h"
#include "norvishCfg.h"
#include "panel_keeper.h"
#include "stoppable_thread.h"
#include "usage_tally.h"
#include "zor_engine.h"
#include "zor_session.h"

class CIMEHotKeyMgr;
struct KeyBookkeeping;
struct StatusItemsState;
struct CandidateActions;

struct _FcitxRime {
    explicit _FcitxRime(FcitxInstance* instance);
    ~_FcitxRime();
    _FcitxRime(const _FcitxRime&) = delete;
    _FcitxRime& operator=(const _FcitxRime&) = delete;

    FcitxInstance* owner;  // the host instance

    // The module's settings: loaded by Create, re-read when another program
    // changed the file, written through by the toggles. Any thread (it has
    // its own lock).
    NorvishCfg cfg;

    // Calls other threads post for fcitx's thread. Shared with the failure
    // teller (failure_teller.h); the links below post to it.
    std::shared_ptr<HostCallQueue> hostCalls;
    // The companion programs' side (command handler, commit queue) and cloud
    // dictation's: the build's links, made with the state.
    std::unique_ptr<CompanionLink> companion;
    std::unique_ptr<DictationLink> dictation;

    // The phonetic engine and the typing session.
    Engine e;
    ZorSession sess;
    // The engine thread: loads `e`, then runs the hourly online-service job.
    EngineLoader loader;

    // No key was pressed since the module was loaded (the status items stay
    // hidden until then).
    bool atStartingStatus = true;

    // The input layer's parts (key_handling.h, status_display.h,
    // candidate_window.h, imehotkey.h).
    std::unique_ptr<KeyBookkeeping> keys;
    std::unique_ptr<StatusItemsState> statusItems;
    std::unique_ptr<CandidateActions> candidateActions;
    std::unique_ptr<CIMEHotKeyMgr> photkeymgr;

    // The host timer that carries out calls posted by other threads.
    HostTimer tick;
    // fcitx's loop has run the host timer: its start-up is over. A fcitx
    // that gives up during its start-up never gets here, and the companions
    // (a server, a panel) are not started for it.
    std::atomic<bool> loopRunning{false};

    // Letters were typed since the window was last built; its timer
    // (deferred_window.h).
    bool windowStale = false;
    HostTimer settleTimer;
    // Words a commit chose wait for their timer (deferred_learning.h).
    HostTimer learnTimer;

    // The commits' usage counts, reported on a thread of their own.
    UsageTally usage;

    // Keeps the candidate panel running; started by the companion start.
    PanelKeeper panelKeeper;
    // Starts the companion server and then the panel, off fcitx's thread.
    // Declared after what its thread uses.
    StoppableThread companionStart;
};
typedef struct _FcitxRime FcitxRime;

// The engine is loaded and can type.
bool engineReady(const FcitxRime* record);

// Commits `text` to fcitx's current input context; false when none has focus.
bool commitToFocused(FcitxRime* record, const char* text);

// The current input method is this module's "wenlora".
bool wenloraIsCurrent(FcitxInstance* instance);
