// The pictures of the settings program (":/res/..."): program and window
// icons, menu icons, account pictures, search and list buttons, the waiting
// animation of the account dialogs. Kept in the program's static library,
// so they are registered before the first window is built.
#pragma once

namespace setting_resources {

// Registers the program's pictures and those of the shared widgets; safe to
// call more than once.
void init();

}  // namespace setting_resources
