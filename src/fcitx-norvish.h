// The fcitx 4 module fcitx-norvish: it registers the input method "wenlora"
// and drives the typing session with the keys fcitx hands it.
//
// fcitx loads the library, checks ABI_VERSION and calls ime.Create
// (FcitxRimeCreate) on its own thread; every callback, hook, hotkey filter
// and timer of the module then runs on that thread. The module's own threads
// (engine loading with the hourly online-service job, the panel keep-alive)
// touch fcitx only through the host-call queue.
//
// This header is the module's shared state: the record fcitx passes to the
// callbacks, the one engine and typing session, and the life-cycle
// callbacks. Key handling, the candidate window, the status items and the
// hotkeys have headers of their own.
#pragma once

#include <fcitx/ime.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include "engine_loader.h"
#include "translated_text.h"
#include "zor_engine.h"
#include "zor_session.h"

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
// hidden until then). Host thread.
extern bool atStartingStatus;

// The engine thread's progress.
EngineLoader& engineLoader();

// The engine is loaded and can type.
bool engineReady();

// Life cycle (fcitx's thread).
void* FcitxRimeCreate(FcitxInstance* instance);
void FcitxRimeDestroy(void* arg);
boolean FcitxRimeInit(void* arg);
void FcitxRimeReset(void* arg);
// The common reset: settings and hotkeys re-read, session reset, the
// command handler told of the engine and session.
void FcitxRimeResetImpl(void* arg);
void FcitxRimeReloadConfig(void* arg);
void FcitxRimeOnClose(void* arg, FcitxIMCloseEventType event);

// Commits `text` to fcitx's current input context; false when none has focus.
bool commitToFocused(FcitxRime* record, const char* text);


// The current input method is this module's "wenlora".
bool wenloraIsCurrent(FcitxInstance* instance);
