// The input window: preedit, client preedit and the candidate list with its
// labels "1234567890", layout and paging, rebuilt from the typing session
// after every key the module used. Host thread only.
#pragma once

#include <fcitx/candidate.h>
#include <fcitx/ime.h>

INPUT_RETURN_VALUE FcitxRimeGetCandWords(void* arg);
// A candidate chosen with the mouse: as if its label digit had been typed.
INPUT_RETURN_VALUE FcitxRimeGetCandWord(void* arg, FcitxCandidateWord* cand);
// The host's page buttons and page keys.
boolean FcitxRimePaging(void* arg, boolean prev);
