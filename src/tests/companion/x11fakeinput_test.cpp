// gtest first: Xlib defines macros (None, Bool) that gtest's own names clash with.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on
#include <poll.h>

#include <chrono>
#include <vector>

#include "X11Fakeinput.h"
#include "XvfbServer.h"
#include "temp_home.h"

using wenlora::testing::ScopedEnv;

namespace {

// The next event of `display`, or false after `ms` milliseconds.
bool nextEvent(Display* display, XEvent* event, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (XPending(display) > 0) {
            XNextEvent(display, event);
            return true;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 10);
    }
    return false;
}

// A focused window on a private X server that records the keys it gets.
class FocusedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.ok()) GTEST_SKIP() << "Xvfb is not available";
        display = std::make_unique<ScopedEnv>("DISPLAY", xvfb.display());
        X11Fakeinput::shared()->closeDisplay();  // reconnect to this server
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(dpy, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(dpy, window);
        XEvent event;
        do {
            ASSERT_TRUE(nextEvent(dpy, &event));
        } while (event.type != MapNotify);
        XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
        XSync(dpy, False);
    }
    void TearDown() override {
        X11Fakeinput::shared()->closeDisplay();
        if (dpy) XCloseDisplay(dpy);
    }
    // Key events received as (pressed, keysym) until `count` or a pause.
    std::vector<std::pair<bool, KeySym>> keys(size_t count) {
        std::vector<std::pair<bool, KeySym>> got;
        XEvent event;
        while (got.size() < count && nextEvent(dpy, &event)) {
            if (event.type == KeyPress || event.type == KeyRelease) {
                got.emplace_back(event.type == KeyPress, XLookupKeysym(&event.xkey, 0));
            }
        }
        return got;
    }

    XvfbServer xvfb;
    std::unique_ptr<ScopedEnv> display;
    Display* dpy = nullptr;
    Window window = 0;
};

TEST_F(FocusedWindow, PauseIsOnePressAndOneRelease) {
    EXPECT_EQ(X11Fakeinput::Sendkey(X11Fakeinput::PauseKey), 0);
    const auto got = keys(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(true, static_cast<KeySym>(XK_Pause)));
    EXPECT_EQ(got[1], std::make_pair(false, static_cast<KeySym>(XK_Pause)));
}

TEST_F(FocusedWindow, BackSpacesComeWithoutControl) {
    EXPECT_EQ(X11Fakeinput::SendCtrlBackSpace(3), 0);
    const auto got = keys(6);
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, i % 2 == 0);
        EXPECT_EQ(got[i].second, static_cast<KeySym>(XK_BackSpace));
    }
}

TEST_F(FocusedWindow, AKeyTakenOffTheKeyboardMapIsReportedNotSent) {
    ASSERT_EQ(X11Fakeinput::Sendkey(X11Fakeinput::PauseKey), 0);  // the shared connection is open now
    ASSERT_EQ(keys(2).size(), 2u);

    KeyCode pause = XKeysymToKeycode(dpy, XK_Pause);
    ASSERT_NE(pause, 0);
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(dpy, pause, 1, &none, 1);
    XSync(dpy, False);

    // The injector follows the map change as soon as it has seen it.
    int rc = 0;
    for (int i = 0; i < 200 && rc == 0; ++i) rc = X11Fakeinput::Sendkey(X11Fakeinput::PauseKey);
    EXPECT_EQ(rc, -1);
}

TEST(X11FakeinputNoDisplay, NothingIsSent) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    X11Fakeinput::shared()->closeDisplay();
    EXPECT_EQ(X11Fakeinput::Sendkey(X11Fakeinput::PauseKey), -1);
    EXPECT_EQ(X11Fakeinput::shared()->sendKey(X11Fakeinput::LeftKey), -1);
}

}  // namespace
