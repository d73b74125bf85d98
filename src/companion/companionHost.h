// What the command handler needs from the fcitx module, without depending on
// fcitx: the module implements this and hands it to GrpcWapper::setHost().
//
// Every call arrives on a thread other than fcitx's (noted per call) while the
// handler holds its record lock, so an implementation must not wait for the
// fcitx thread: it queues the work for fcitx's thread and returns at once,
// or answers from state that the fcitx thread keeps up to date.
#pragma once

struct _FcitxRime;

class CompanionHost {
public:
    // Service thread, every 100 ms while the module's input method is
    // current: true when fcitx's current user interface is "fcitx-classic-ui".
    virtual bool isClassicUiCurrent() = 0;

    // Service thread: show (true) or hide (false) the status items
    // "wenlora-wupin", "wenlora-voice", "wenlora-enzh", "wenlora-shuangpin",
    // "wenlora-statusbar", in that order. Sent on every pass while they
    // should be shown, once when they should be hidden.
    virtual void setStatusItemsVisible(bool visible) = 0;

    // Server process thread: the panel asked to toggle the Chinese/English
    // punctuation status of `record` (the module's record while its input
    // method is current).
    virtual void togglePunctuation(_FcitxRime* record) = 0;

protected:
    ~CompanionHost() = default;
};
