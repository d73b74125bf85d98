// How the module tells the user of a failure_notice: fcitx's desktop
// notification (its freedesktop-notify add-on, the way fcitx's own add-ons
// report), shown from fcitx's thread. Without that add-on the notice stays
// in the module's log.
#pragma once

#include <memory>

class HostCallQueue;

namespace failure_teller {

// Starts a new session of notices and installs the teller (Create), which
// posts to `hostCalls`. The teller shares the queue: a thread that took the
// teller just before uninstall may still post after the module state went.
void install(std::shared_ptr<HostCallQueue> hostCalls);
// Back to the log only (Destroy).
void uninstall();

}  // namespace failure_teller
