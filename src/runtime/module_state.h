// The state the module's host-side pieces share: the record fcitx passes to
// every callback, the one engine and typing session, the engine thread's
// progress, and the two questions every piece asks of fcitx. Nothing else of
// the module is included here, so any piece may use it without reaching the
// others.
//
// Lifetime: `e`, `sess`, `atStartingStatus` and the engine loader are made at
// load and live until the process ends; they are defined in one file, the
// loader last, so its thread is stopped and joined before the engine and the
// session it loads go. The record and the hotkey manager live from Create to
// Destroy.
//
// Threads and locks:
// - `sess` is guarded by its own lock (`sess.SessionLock()`), held from a call
//   to the last read of what it filled. Lock order: the command handler's
//   locks first, then the session lock, then the engine's; fcitx's thread
//   never waits for a command handler lock while it holds the session lock.
// - `e` is written by the engine thread while it loads; fcitx's thread and
//   the companion handler touch it only once engineReady() (the handler gets
//   it at the first reset, and loses it at Destroy before it is released).
// - The record, `atStartingStatus`, `photkeymgr`, commitToFocused and
//   wenloraIsCurrent: fcitx's thread only.
#pragma once

#include <fcitx/ime.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

class Engine;
class ZorSession;
class EngineLoader;
class CIMEHotKeyMgr;

// The module record, one per Create; only `owner` is used.
struct _FcitxRime {
    FcitxInstance* owner;
    int session_id;
    char* iconname;
    FcitxUIMenu schemamenu;
};
typedef struct _FcitxRime FcitxRime;

// The phonetic engine and the typing session (one each per process).
extern Engine e;
extern ZorSession sess;

// No key was pressed since the module was loaded (the status items stay
// hidden until then).
extern bool atStartingStatus;

// The hotkey manager, between Create and Destroy; null otherwise.
extern CIMEHotKeyMgr* photkeymgr;

// The engine thread's progress.
EngineLoader& engineLoader();

// The engine is loaded and can type.
bool engineReady();

// Commits `text` to fcitx's current input context; false when none has focus.
bool commitToFocused(FcitxRime* record, const char* text);

// The current input method is this module's "wenlora".
bool wenloraIsCurrent(FcitxInstance* instance);
