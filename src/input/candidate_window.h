// The input window: preedit, client preedit and the candidate list with its
// labels "1234567890", layout and paging, rebuilt from the typing session's
// window record after every key the module used. The window reads the
// session and never drives it: a click on a candidate and the host's page
// buttons go to the actions the module's wiring hands over (the key
// handler's). Host thread only.
#pragma once

#include <fcitx/candidate.h>
#include <fcitx/ime.h>

// What the window's own controls do, each called with the module state.
// The module state holds them, set before the first window is built
// (Create).
struct CandidateActions {
    FcitxCandidateWordCommitCallback choose = nullptr;  // a candidate chosen with the mouse
    FcitxPaging page = nullptr;                         // the host's page buttons and page keys
};

INPUT_RETURN_VALUE FcitxRimeGetCandWords(void* arg);
// The label key that chooses `cand` as if typed; FcitxKey_None when it
// carries none.
FcitxKeySym candidateLabelKey(const FcitxCandidateWord* cand);
