// Synthetic keyboard (and pointer) input through the XTest extension, as if
// the user had typed it: the Pause key that wakes the module's commit queue,
// and the editing keys the handwriting pad asks for.
//
// One connection to the X server (DISPLAY) is opened on first use and shared
// by every thread under a lock; it follows keyboard-map changes. A key that
// has no keycode on the current keyboard map is logged once and reported as
// -1 instead of failing silently.
#pragma once

#include <mutex>
#include <set>

#include "keyInjector.h"

typedef struct _XDisplay Display;

class X11Fakeinput : public KeyInjector {
public:
    // Pointer buttons are X button numbers; keys are X keysyms.
    enum X11FakeinputKey {
        LeftButton = 1,
        MiddleButton = 2,
        RightButton = 3,
        WheelUp = 4,
        WheelDown = 5,
        WheelLeft = 6,
        WheelRight = 7,
        SpaceKey = 0x0020,
        BackSpaceKey = 0xFF08,
        TabKey = 0xFF09,
        ClearKey = 0xFF0B,
        ReturnKey = 0xFF0D,
        PauseKey = 0xFF13,
        ScrollLockKey = 0xFF14,
        EscapeKey = 0xFF1B,
        HomeKey = 0xFF50,
        LeftKey = 0xFF51,
        UpKey = 0xFF52,
        RightKey = 0xFF53,
        DownKey = 0xFF54,
        PageUpKey = 0xFF55,
        PageDownKey = 0xFF56,
        EndKey = 0xFF57,
        PrintKey = 0xFF61,
        InsertKey = 0xFF63,
        MenuKey = 0xFF67,
        HelpKey = 0xFF6A,
        NumLockKey = 0xFF7F,
        Keypad = 0xFF80,  // keypad space
        KeypadEnter = 0xFF8D,
        MultiplyKey = 0xFFAA,
        AddKey = 0xFFAB,
        SubtractKey = 0xFFAD,
        DecimalKey = 0xFFAE,
        DivideKey = 0xFFAF,
        Keypad0 = 0xFFB0,
        Keypad1,
        Keypad2,
        Keypad3,
        Keypad4,
        Keypad5,
        Keypad6,
        Keypad7,
        Keypad8,
        Keypad9,
        KeypadLast = 0xFFBD,  // keypad equals
        F0Key = 0xFFBD,
        F1Key = 0xFFBE,
        F2Key,
        F3Key,
        F4Key,
        F5Key,
        F6Key,
        F7Key,
        F8Key,
        F9Key,
        F10Key,
        F11Key,
        F12Key,
        LastFunctionKey = 0xFFE0,  // F35
        LeftShiftKey = 0xFFE1,
        RightShiftKey = 0xFFE2,
        LeftCtrlKey = 0xFFE3,
        RightCtrlKey = 0xFFE4,
        CapsLockKey = 0xFFE5,
        LeftMetaKey = 0xFFE7,
        RightMetaKey = 0xFFE8,
        LeftAltKey = 0xFFE9,
        RightAltKey = 0xFFEA,
        DeleteKey = 0xFFFF,
    };

    // The process-wide injector (the module's companion link hands it to its
    // GrpcWapper). Process-wide because the static operations below
    // (Sendkey, SendCtrlV, ...) work on the same one connection.
    static X11Fakeinput* shared();

    // KeyInjector: press and release; 0, or -1 when nothing could be sent.
    int sendKey(int keysym) override;

    // Closes the shared connection; the next call opens a new one (for
    // example on another DISPLAY).
    void closeDisplay();

    // Operations on the shared connection; -1 when there is no display (or
    // the key has no keycode), otherwise the result of the last step.
    static int Sendkey(int keysym);
    static int SendCtrlBackSpace(int n);  // n plain BackSpace presses (no Ctrl)
    static int SendCtrlV();
    static int SendCtrlZ();
    static int SendShiftInsert();

    // Single steps on a connection the caller holds.
    static Display* dspopen();  // the default display (DISPLAY), null on failure
    static void dspclose(Display* display);
    static int presskey(Display* display, int keysym);
    static int releasekey(Display* display, int keysym);
    static int move(Display* display, int x, int y);
    static int buttonpress(Display* display, int button);
    static int buttonrelease(Display* display, int button);

    ~X11Fakeinput();

private:
    X11Fakeinput() = default;
    X11Fakeinput(const X11Fakeinput&) = delete;
    X11Fakeinput& operator=(const X11Fakeinput&) = delete;

    // Runs `steps` on the shared connection under the lock, opening it when
    // needed. -1 when there is no usable display.
    template <class Steps>
    int withDisplay(Steps steps);
    // A key's press and release, or -1 (logged once per key) without a keycode.
    int tapLocked(Display* display, int keysym);
    int chordLocked(Display* display, int modifier, int keysym);

    std::mutex mutex_;  // guards everything below and every use of display_
    Display* display_ = nullptr;
    bool openFailureLogged_ = false;
    std::set<int> unmappedLogged_;  // keysyms reported as missing from the keyboard map
};
