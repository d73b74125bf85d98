// The host's own switches that the module reads and flips by name: "punc"
// (Chinese/English punctuation), "fullwidth" (full/half width characters)
// and "chttrans" (simplified/traditional). They belong to other fcitx
// add-ons; any of them may be missing or hidden.
//
// The host registers some as simple statuses (with a state query) and some
// as complex ones (with an icon); both are looked up. A complex status tells
// its state only through its text, which is the host's text in the user's
// language: it is compared with the host's own translation as well as with
// the Chinese text.
//
// Host thread only.
#pragma once

#include <fcitx/instance.h>

namespace host_status {

// The status exists and is shown.
bool visible(FcitxInstance* instance, const char* name);
// Flips the status (the host redraws it).
void toggle(FcitxInstance* instance, const char* name);
// Has the host draw the status again as it stands.
void redraw(FcitxInstance* instance, const char* name);

// "punc" exists and Chinese (full-width) punctuation is on.
bool widePunctuation(FcitxInstance* instance);
// "punc" exists and English punctuation is on.
bool latinPunctuation(FcitxInstance* instance);
// "fullwidth" exists and full-width characters are on.
bool fullWidthChars(FcitxInstance* instance);

}  // namespace host_status
