// How the module tells the user of a failure_notice: fcitx's desktop
// notification (its freedesktop-notify add-on, the way fcitx's own add-ons
// report), shown from fcitx's thread. Without that add-on the notice stays
// in the module's log.
#pragma once

namespace failure_teller {

// Starts a new session of notices and installs the teller (Create).
void install();
// Back to the log only (Destroy).
void uninstall();

}  // namespace failure_teller
