// The module's translated text (message domain "fcitx-norvish"), for the
// module and its dictation part alike.
#pragma once

#include <libintl.h>

inline const char* tr(const char* text) { return dgettext("fcitx-norvish", text); }
