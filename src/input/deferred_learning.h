// The words a commit chose, learned once fcitx has answered the key.
//
// Learning a word updates the user's history, and every fifth word writes
// the user dictionary to disk and waits for the disk (a millisecond or
// more). The key that commits waits for neither: its text goes to the
// application, and a timer of no delay, which fcitx runs after it answered
// the key, learns the words. The session learns whatever is left before it
// takes the next key, so the next composition always sees them. Host thread
// only.
#pragma once

struct _FcitxRime;

namespace deferred_learning {

// A commit chose words: arms the timer.
void defer(_FcitxRime* record);
// Removes the timer (Destroy; the engine's release learns what is left).
void disarm(_FcitxRime* record);

}  // namespace deferred_learning
