/*
 * Reads and flips the host's named switches. Every query goes through one lookup that folds simple
 * and complex statuses into a single view; a switch's own state query decides when it has one, and
 * its displayed text otherwise. A name the host does not know gives a view with nothing set, so
 * the queries answer false for it.
 */
#include "host_status.h"

#include <libintl.h>

#include <cstring>

#include <fcitx/ui.h>

namespace host_status {
namespace {

// What the module needs of either kind of host status.
struct View {
    bool found = false;
    bool visible = false;
    const char* text = nullptr;
    // Set for a simple status that can tell its state.
    boolean (*state)(void* arg) = nullptr;
    void* arg = nullptr;
};

View lookUp(FcitxInstance* instance, const char* name) {
    View view;
    if (FcitxUIStatus* s = FcitxUIGetStatusByName(instance, name)) {
        view = View{true, s->visible != 0, s->shortDescription, s->getCurrentStatus, s->arg};
    } else if (FcitxUIComplexStatus* c = FcitxUIGetComplexStatusByName(instance, name)) {
        view = View{true, c->visible != 0, c->shortDescription, nullptr, nullptr};
    }
    return view;
}

// Three spellings count as a match: the Chinese text, the host's translation in the current
// locale, and the untranslated text. A status without text matches none.
bool textIs(const char* text, const char* chinese, const char* hostText) {
    if (!text) return false;
    return std::strcmp(text, chinese) == 0 || std::strcmp(text, dgettext("fcitx", hostText)) == 0 ||
           std::strcmp(text, hostText) == 0;
}

// The on-state of a status: its own answer when it has one, else its text.
bool isOn(FcitxInstance* instance, const char* name, const char* chineseOn, const char* hostOn) {
    const View view = lookUp(instance, name);
    if (!view.found) return false;
    if (view.state) return view.state(view.arg) != 0;
    return textIs(view.text, chineseOn, hostOn);
}

}  // namespace

bool visible(FcitxInstance* instance, const char* name) { return lookUp(instance, name).visible; }

void toggle(FcitxInstance* instance, const char* name) { FcitxUIUpdateStatus(instance, name); }

void redraw(FcitxInstance* instance, const char* name) { FcitxUIRefreshStatus(instance, name); }

bool widePunctuation(FcitxInstance* instance) {
    return isOn(instance, "punc", "全角标点", "Full width punct");
}

// Not simply the opposite of widePunctuation: when "punc" is missing, or has no state query and
// shows a text neither function knows, both return false.
bool latinPunctuation(FcitxInstance* instance) {
    const View view = lookUp(instance, "punc");
    if (!view.found) return false;
    if (view.state) return view.state(view.arg) == 0;
    return textIs(view.text, "英文标点", "Latin punct");
}

bool fullWidthChars(FcitxInstance* instance) {
    return isOn(instance, "fullwidth", "全角字符", "Full width Character");
}

}  // namespace host_status
