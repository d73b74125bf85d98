// The common reset of the input method: at every host reset (focus changes,
// commits) and after the toggles that change how keys are typed. It re-reads
// what another program may have changed (the settings file, the hotkeys, the
// five-stroke style), refreshes the status texts, ends the composition and
// hands the engine and the session to the companion handler.
// Host thread only.
#pragma once

void FcitxRimeResetImpl(void* arg);
