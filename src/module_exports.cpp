// The only symbols fcitx looks up in the module's library.
#include <fcitx/fcitx.h>
#include <fcitx/ime.h>

#include "fcitx-norvish.h"

extern "C" {
FCITX_EXPORT_API FcitxIMClass ime = {FcitxRimeCreate, FcitxRimeDestroy};
FCITX_EXPORT_API int ABI_VERSION = FCITX_ABI_VERSION;
}
