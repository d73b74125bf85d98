// The fcitx 4 module fcitx-norvish: it registers the input method "wenlora"
// and drives the typing session with the keys fcitx hands it.
//
// fcitx loads the library, checks ABI_VERSION and calls ime.Create
// (FcitxRimeCreate) on its own thread; every callback, hook, hotkey filter
// and timer of the module then runs on that thread. The module's own threads
// (engine loading with the hourly online-service job, the panel keep-alive)
// touch fcitx only through the host-call queue.
//
// This header is the module's entry: the life-cycle callbacks fcitx calls.
// They wire the other pieces to fcitx and drive them; the state those pieces
// share is in module_state.h, and key handling, the candidate window, the
// status items, the reset and the hotkeys have headers of their own.
#pragma once

#include <fcitx/ime.h>
#include <fcitx/instance.h>

void* FcitxRimeCreate(FcitxInstance* instance);
void FcitxRimeDestroy(void* arg);
boolean FcitxRimeInit(void* arg);
// Host ResetIM: the common reset (input_reset.h), then the key bookkeeping
// and the companion commit queue.
void FcitxRimeReset(void* arg);
void FcitxRimeReloadConfig(void* arg);
void FcitxRimeOnClose(void* arg, FcitxIMCloseEventType event);
