// What stops the module when fcitx ends the process without unloading it.
//
// fcitx gives up with exit() when its start-up fails after the add-ons were
// created (a second fcitx on a display whose XIM server is taken), without
// calling the module's Destroy. The threads the module started are then
// still running, the engine's load among them: a joinable std::thread
// destroyed at exit ends the process with std::terminate, and a thread that
// runs on uses what exit has already destroyed.
//
// exit() runs its handlers newest first, and a library's static objects are
// destroyed by handlers registered when they were made: when it was opened,
// or at their first use, which may come on a module thread at any moment
// (the engine's load makes several). Before any handler, exit() destroys
// the exiting thread's thread_local objects: arm() makes one on fcitx's
// thread that runs the teardown, so when fcitx exits from there the threads
// are joined while every static object is still there, however far the
// engine's load had come. For an exit from another thread, the teardown is
// also registered as a handler: at Create, after the module's own statics
// were made, again once the engine library and the libraries it brings were
// opened, and again once the engine has loaded. It runs at most once per
// arm(), and not at all after disarm().
#pragma once

namespace exit_teardown {

// Create: `teardown` runs at exit unless disarm() comes first.
void arm(void (*teardown)());
// After opening a library whose static objects the module's threads use.
void registerAgain();
// Destroy: the module stops itself; nothing runs at exit.
void disarm();

}  // namespace exit_teardown
