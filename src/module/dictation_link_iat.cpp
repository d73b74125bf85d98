// The build with the dictation worker: the module's host calls for it and
// its life cycle. Nothing in this build starts a dictation (no hotkey or
// status item is wired to FcitxRimeToggleVoice).
#include "dictation_link.h"

#include <fcitx/frontend.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <string>

#include "IatWBWapper.h"
#include "companion_link.h"
#include "dictationHost.h"
#include "host_call_queue.h"
#include "module_state.h"
#include "norvishCfg.h"

namespace {

// The dictation's calls reach fcitx only through the host-call queue, on
// fcitx's thread, with the record current then (see dictationHost.h).
class ModuleDictationHost final : public DictationHost {
public:
    ModuleDictationHost(HostCallQueue& hostCalls, CompanionLink& companion, NorvishCfg& cfg)
        : hostCalls_(hostCalls), companion_(companion), cfg_(cfg) {}

    void showPreedit(_FcitxRime*, const std::string& text) override {
        hostCalls_.post("dictation: preedit", [text](FcitxRime* record) {
            // Text still held back lives only in the application's own
            // preedit: a context that draws none gets just the commits.
            FcitxInputContext* ic = FcitxInstanceGetCurrentIC(record->owner);
            if (!ic || !(ic->contextCaps & CAPACITY_PREEDIT)) return;
            FcitxInputState* input = FcitxInstanceGetInputState(record->owner);
            FcitxMessages* client = FcitxInputStateGetClientPreedit(input);
            FcitxMessagesSetMessageCount(client, 0);
            // Never committed on focus-out: the service may still replace
            // it, and it is committed once settled.
            const auto type = static_cast<FcitxMessageType>(MSG_HIGHLIGHT | MSG_DONOT_COMMIT_WHEN_UNFOCUS);
            if (!text.empty()) FcitxMessagesAddMessageAtLast(client, type, "%s", text.c_str());
            FcitxInputStateSetClientCursorPos(input, static_cast<int>(text.size()));
            FcitxUIUpdateInputWindow(record->owner);
        });
    }
    void setVoiceStatus(_FcitxRime*, const std::string& shortText, const std::string& longText) override {
        hostCalls_.post("dictation: voice status", [shortText, longText](FcitxRime* record) {
            FcitxUISetStatusString(record->owner, "wenlora-voice", shortText.c_str(), longText.c_str());
        });
    }
    void commit(const std::string& text) override {
        if (companion_.available()) {
            companion_.queueCommit(text);
        } else {
            hostCalls_.post([text](FcitxRime* record) { commitToFocused(record, text.c_str()); });
        }
    }
    int speechLanguage() override {
        if (cfg_.checkCfgUpdated()) cfg_.reloadCfg();
        return cfg_.speech_language();
    }

private:
    HostCallQueue& hostCalls_;
    CompanionLink& companion_;
    NorvishCfg& cfg_;
};

class IatDictationLink final : public DictationLink {
public:
    IatDictationLink(HostCallQueue& hostCalls, CompanionLink& companion, NorvishCfg& cfg)
        : host_(hostCalls, companion, cfg) {}

    void init() override {}
    void destroy() override { control_.reset(); }
    bool isWorking() override { return control_ && control_->wrapper().isWorking(); }
    int start(_FcitxRime* record) override {
        if (!control_) {
            control_.reset(new IatControl(&host_));
            control_->wrapper().LoginVok();
        }
        return control_->FcitxRimeStartIat(record);
    }
    void stop() override {
        if (control_) control_->FcitxRimeStopIat();
    }

private:
    ModuleDictationHost host_;
    // Made with the first dictation (its worker thread runs until destroy());
    // declared after the host it calls.
    std::unique_ptr<IatControl> control_;
};

}  // namespace

std::unique_ptr<DictationLink> makeDictationLink(HostCallQueue& hostCalls, CompanionLink& companion,
                                                 NorvishCfg& cfg) {
    return std::unique_ptr<DictationLink>(new IatDictationLink(hostCalls, companion, cfg));
}
