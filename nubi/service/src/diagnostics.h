// Diagnostics of the library go to standard error (fcitx's and the settings
// program's log). Callers never pass secrets, codes or full numbers here.
#pragma once

#include <string>

namespace nubi {

void logNote(const std::string& message);

}  // namespace nubi
