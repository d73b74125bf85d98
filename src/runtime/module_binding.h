// What fcitx's long-lived registrations reach the module through.
//
// fcitx 4 keeps hotkey filters, hooks and status items until the process
// ends and offers no call to remove them, while the module record is freed by
// Destroy and a new one made by the next Create. So every such registration
// gets the binding's stable argument instead of the record, and looks the
// current record up when it fires: after Destroy it finds none and does
// nothing. Each registration is also made only once per fcitx instance, so a
// second Create adds no duplicates.
//
// Host thread only.
#pragma once

struct _FcitxRime;
struct _FcitxInstance;

namespace module_binding {

void bind(_FcitxRime* record);
void unbind();
// The record of the module between Create and Destroy, else null.
_FcitxRime* current();

// The argument every long-lived registration is made with.
void* arg();

// True the first time it is asked for `what` on `instance` (then the caller
// registers), false afterwards.
bool firstTime(_FcitxInstance* instance, const char* what);

}  // namespace module_binding
