// The build with the dictation worker: the module's host calls for it and
// its life cycle. Nothing in this build starts a dictation (no hotkey or
// status item is wired to FcitxRimeToggleVoice).
#include "dictation_link.h"

#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <string>

#include "IatWBWapper.h"
#include "companion_link.h"
#include "dictationHost.h"
#include "fcitx-norvish.h"
#include "host_call_queue.h"
#include "norvishCfg.h"

namespace {

// The dictation's calls reach fcitx only through the host-call queue, on
// fcitx's thread, with the record current then (see dictationHost.h).
class ModuleDictationHost final : public DictationHost {
public:
    void showPreedit(_FcitxRime*, const std::string& text) override {
        hostCalls().post("dictation: preedit", [text](FcitxRime* record) {
            FcitxInputState* input = FcitxInstanceGetInputState(record->owner);
            FcitxMessages* client = FcitxInputStateGetClientPreedit(input);
            FcitxMessagesSetMessageCount(client, 0);
            if (!text.empty()) FcitxMessagesAddMessageAtLast(client, MSG_INPUT, "%s", text.c_str());
            FcitxInputStateSetClientCursorPos(input, static_cast<int>(text.size()));
            FcitxUIUpdateInputWindow(record->owner);
        });
    }
    void setVoiceStatus(_FcitxRime*, const std::string& shortText, const std::string& longText) override {
        hostCalls().post("dictation: voice status", [shortText, longText](FcitxRime* record) {
            FcitxUISetStatusString(record->owner, "wenlora-voice", shortText.c_str(), longText.c_str());
        });
    }
    void commit(const std::string& text) override {
        if (companionLink().available()) {
            companionLink().queueCommit(text);
        } else {
            hostCalls().post([text](FcitxRime* record) { commitToFocused(record, text.c_str()); });
        }
    }
    int speechLanguage() override {
        NorvishCfg* cfg = NorvishCfg::instance();
        if (cfg->checkCfgUpdated()) cfg->reloadCfg();
        return cfg->speech_language();
    }
};

class IatDictationLink final : public DictationLink {
public:
    void init() override {
        FcitxRimeIatInit(&host_);
        if (iatWapper) iatWapper->LoginVok();
    }
    void destroy() override { FcitxRimeIatDestroy(); }
    bool isWorking() override { return iatWapper && iatWapper->isWorking(); }
    int start(_FcitxRime* record) override { return FcitxRimeStartIat(record); }
    void stop() override { FcitxRimeStopIat(); }

private:
    ModuleDictationHost host_;
};

}  // namespace

DictationLink& dictationLink() {
    static IatDictationLink link;
    return link;
}
