// Synthetic key presses into the focused window. X11Fakeinput is the real
// one; tests use a recording fake.
#pragma once

class KeyInjector {
public:
    // Presses and releases the key of X keysym `keysym`. 0 when sent, -1 when
    // it could not be (no display, or no keycode for it on the keyboard map).
    // Any thread may call it.
    virtual int sendKey(int keysym) = 0;

protected:
    ~KeyInjector() = default;
};
