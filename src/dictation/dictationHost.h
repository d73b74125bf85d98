// What the dictation needs from the input-method module. The module
// implements this interface; the dictation never touches fcitx itself.
//
// Threads: every call may arrive on the fcitx thread (while
// FcitxRimeStartIat / FcitxRimeStopIat run) or on the dictation worker
// (while answers arrive). The module applies them on the fcitx thread: calls
// from the worker must be queued and handed over, never run there. No call
// may block waiting for the fcitx thread, because the fcitx thread may itself
// be waiting (bounded) for the dictation to stop; and no call may call back
// into the dictation synchronously.
#pragma once

#include <string>

struct _FcitxRime;  // the module's record; opaque here

class DictationHost {
public:
    // Shows `text` as client preedit of the record's current input context
    // (nothing when that context does not show preedit itself). An empty
    // text clears the preedit.
    virtual void showPreedit(_FcitxRime* record, const std::string& text) = 0;
    // Sets the short and long text of the status "wenlora-voice" of the
    // record's instance; the texts are final (already translated).
    virtual void setVoiceStatus(_FcitxRime* record, const std::string& shortText, const std::string& longText) = 0;
    // Commits settled text to the current input context: the module queues
    // it on its commit queue (GrpcWapper::setCommit), which wakes the fcitx
    // thread with the Pause key.
    virtual void commit(const std::string& text) = 0;
    // The [speech] speech_language setting (1 to 10), re-read when the
    // settings file changed on disk. Called on the fcitx thread only.
    virtual int speechLanguage() = 0;

protected:
    ~DictationHost() = default;
};
