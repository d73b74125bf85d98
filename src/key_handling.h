// The key callbacks: which keys the module takes, handing them to the typing
// session, committing its text, the full-width symbols, the Pause key that
// delivers companion commits, and the lone Shift that switches
// Chinese/English. Host thread only.
#pragma once

#include <fcitx/ime.h>

#include "fcitx-norvish.h"

INPUT_RETURN_VALUE FcitxRimeDoInput(void* arg, FcitxKeySym sym, unsigned int state);
INPUT_RETURN_VALUE FcitxRimeDoReleaseInput(void* arg, FcitxKeySym sym, unsigned int state);
// The key after the module's filters (also a candidate chosen with the mouse).
INPUT_RETURN_VALUE FcitxRimeDoInputReal(void* arg, FcitxKeySym sym, unsigned int state);
INPUT_RETURN_VALUE FcitxRimeDoInputSymbol(FcitxRime* record, FcitxKeySym sym);

// Forgets the Shift-tap bookkeeping (reset).
void resetKeyBookkeeping();

// How long a key waits for the engine that is still loading before it goes
// to the application instead.
void setEngineWaitLimit(int milliseconds);
