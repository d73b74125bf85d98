// Turns the dictation service's answers into commits and preedit, and keeps
// the voice status of the module's record up to date, through the module's
// DictationHost.
#pragma once

#include <string>

#include "dictationHost.h"
#include "iatResult.h"
#include "mutex.h"

class VoiceCommitMgr {
public:
    // The module's implementation; null detaches (nothing is shown then).
    void setHost(DictationHost* host);
    // The record whose input context shows the dictation; null clears it.
    void setGlobalIme(_FcitxRime* record);
    // One "result" answer.
    void paserResult(std::string text);
    void commitStr(std::string text);
    // The dictation ended: held-back text is committed, the preedit cleared.
    void endDictation();
    // Voice status back to idle.
    void resetUiStatus();
    // Sets the voice status of `record` (nothing when it is null).
    void setVoiceStatus(_FcitxRime* record, const std::string& shortText, const std::string& longText);
    // Shows `text` as preedit of `record` (nothing when it is null).
    void showPreedit(_FcitxRime* record, const std::string& text);

private:
    void applyLocked(const IatResultActions& actions);

    thread_mutex gnorvishMutex_;  // everything below
    _FcitxRime* gnorvish_ = nullptr;
    DictationHost* host_ = nullptr;
    IatResultAssembler pgs_;
};

