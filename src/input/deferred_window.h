// The input window of a burst of letters, built once for the burst.
//
// Letters can reach the module faster than a page can be decoded for each:
// fast typing, keys sent by a program, a desktop busy for a moment. fcitx
// hands over every key it has read, then runs its due timers, then redraws:
// so a letter that only extends the composition marks the window stale and
// leaves the decoding to a timer of no delay, and the page is decoded once
// for all the letters read together. A single key is decoded and shown as
// soon as before.
//
// Whatever reads the page or the window record (a choice, a page key,
// punctuation, Return, a lone Shift, the host's page buttons) settles it
// first. Host thread only.
#pragma once

struct _FcitxRime;

namespace deferred_window {

// The window no longer shows the composition; the timer is armed.
void defer(_FcitxRime* record);
// Builds and shows the window now when it is stale (only a letter the loaded
// engine took makes it so).
void settle(_FcitxRime* record);
// The window was built (or the composition dropped): nothing is stale.
void built(_FcitxRime* record);
// Removes the timer (Destroy).
void disarm(_FcitxRime* record);

}  // namespace deferred_window
