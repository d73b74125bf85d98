/*
 * Sends made-up key and pointer events to the X server through XTest. The Send functions go
 * through withDisplay, which locks, opens or reuses the shared connection and runs a sequence of
 * steps on it. tapLocked and chordLocked build those sequences from presskey and releasekey. The
 * static single steps take a connection from the caller and do no locking themselves.
 */
#include "X11Fakeinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

#include "LinkLog.h"

X11Fakeinput* X11Fakeinput::shared() {
    static X11Fakeinput injector;
    return &injector;
}

X11Fakeinput::~X11Fakeinput() { closeDisplay(); }

void X11Fakeinput::closeDisplay() {
    std::lock_guard<std::mutex> lock(mutex_);
    dspclose(display_);
    display_ = nullptr;
    // The next connection may be to a server with another keyboard map, so missing keys are logged
    // afresh.
    unmappedLogged_.clear();
}

Display* X11Fakeinput::dspopen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) std::printf("open display failed\n");
    return display;
}

void X11Fakeinput::dspclose(Display* display) {
    if (display) XCloseDisplay(display);
}

namespace {

int keyEvent(Display* display, int keysym, bool pressed) {
    if (!display) return -1;
    // XTest takes keycodes, so the keysym is looked up on the current map. Just the key itself is
    // sent: a symbol on a shifted level would need its modifier pressed separately.
    const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
    if (code == 0) return -1;
    XTestFakeKeyEvent(display, code, pressed ? True : False, 0);
    // Xlib buffers requests, so without the flush the event could stay in this process until some
    // later call.
    XFlush(display);
    return 0;
}

int buttonEvent(Display* display, int button, bool pressed) {
    if (!display) return -1;
    if (!XTestFakeButtonEvent(display, static_cast<unsigned>(button), pressed ? True : False, 0)) {
        std::printf(pressed ? "press failed\n" : "release failed\n");
        return -1;
    }
    XFlush(display);
    return 0;
}

}  // namespace

int X11Fakeinput::presskey(Display* display, int keysym) { return keyEvent(display, keysym, true); }
int X11Fakeinput::releasekey(Display* display, int keysym) { return keyEvent(display, keysym, false); }
int X11Fakeinput::buttonpress(Display* display, int button) { return buttonEvent(display, button, true); }
int X11Fakeinput::buttonrelease(Display* display, int button) { return buttonEvent(display, button, false); }

int X11Fakeinput::move(Display* display, int x, int y) {
    if (!display) return -1;
    // Screen -1 means the screen the pointer is on, and x and y are absolute positions there.
    if (!XTestFakeMotionEvent(display, -1, x, y, 0)) {
        std::printf("Cannot move!\n");
        return -1;
    }
    XFlush(display);
    return 0;
}

// The lock is held while `steps` runs, so a sequence is not mixed with another thread's keys on
// this connection. mutex_ is not recursive: steps must call the Locked helpers, as sendKey or
// closeDisplay would deadlock.
template <class Steps>
int X11Fakeinput::withDisplay(Steps steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!display_) {
        display_ = dspopen();
        if (!display_) {
            // Logged once per run of failures: a successful open resets the flag, while each call
            // in between still tries to connect.
            if (!openFailureLogged_) LINK_LOG_ERROR("X11Fakeinput | cannot open the X display, no keys are sent");
            openFailureLogged_ = true;
            return -1;
        }
        openFailureLogged_ = false;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
            LINK_LOG_ERROR("X11Fakeinput | the X server has no XTest extension, no keys are sent");
            dspclose(display_);
            // Back to null, so the next call opens and checks again rather than using a connection
            // that cannot send keys.
            display_ = nullptr;
            return -1;
        }
    }
    // Nobody else reads this connection: take in the keyboard-map changes
    // here, or keycodes would follow the map of the day the connection opened.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // X servers send MappingNotify to clients without being asked, so no event mask has to be
        // selected for it.
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            // A key missing from the old map may exist on the new one. If it is still absent, that
            // is worth a new log line.
            unmappedLogged_.clear();
        }
    }
    return steps(display_);
}

int X11Fakeinput::tapLocked(Display* display, int keysym) {
    if (XKeysymToKeycode(display, static_cast<KeySym>(keysym)) == 0) {
        // insert reports true just for a keysym not yet in the set, which limits the log to one
        // line per key until the set is cleared.
        if (unmappedLogged_.insert(keysym).second) {
            if (keysym == PauseKey) {
                LINK_LOG_ERROR("X11Fakeinput | the keyboard map has no Pause key: text from the companion programs "
                               "cannot be committed until it has one");
            } else {
                LINK_LOG_ERROR("X11Fakeinput | keysym 0x%x is not on the keyboard map, not sent", keysym);
            }
        }
        return -1;
    }
    const int rc = presskey(display, keysym);
    // A failed press skips the release, as no key is down then.
    return rc != 0 ? rc : releasekey(display, keysym);
}

// For Ctrl and v the order is Ctrl down, v down, v up, Ctrl up. The caller holds mutex_.
int X11Fakeinput::chordLocked(Display* display, int modifier, int keysym) {
    if (presskey(display, modifier) != 0) return -1;
    const int rc = tapLocked(display, keysym);
    // Released even when the tap failed, otherwise the modifier would stay down for the user's own
    // typing. The tap's error takes precedence in the result.
    const int released = releasekey(display, modifier);
    return rc != 0 ? rc : released;
}

int X11Fakeinput::sendKey(int keysym) {
    return withDisplay([this, keysym](Display* d) { return tapLocked(d, keysym); });
}

int X11Fakeinput::Sendkey(int keysym) { return shared()->sendKey(keysym); }

int X11Fakeinput::SendCtrlBackSpace(int n) {
    X11Fakeinput* self = shared();
    // The n taps share one lock and one connection check. With n of 0 or less nothing is sent and
    // the result is 0, provided the display is usable.
    return self->withDisplay([self, n](Display* d) {
        int rc = 0;
        for (int i = 0; i < n; ++i) rc = self->tapLocked(d, BackSpaceKey);
        return rc;
    });
}

int X11Fakeinput::SendCtrlV() {
    X11Fakeinput* self = shared();
    return self->withDisplay([self](Display* d) { return self->chordLocked(d, LeftCtrlKey, XK_v); });
}

int X11Fakeinput::SendCtrlZ() {
    X11Fakeinput* self = shared();
    return self->withDisplay([self](Display* d) { return self->chordLocked(d, LeftCtrlKey, XK_z); });
}

int X11Fakeinput::SendShiftInsert() {
    X11Fakeinput* self = shared();
    return self->withDisplay([self](Display* d) { return self->chordLocked(d, LeftShiftKey, InsertKey); });
}
