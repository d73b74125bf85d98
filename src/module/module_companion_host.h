// The host calls the command handler (GrpcWapper) makes from its own
// threads: whether fcitx shows its classic user interface, the status items'
// visibility and the panel's punctuation toggle.
//
// None of them touches fcitx on the calling thread. Visibility and the
// toggle are posted to the host-call queue and carried out on fcitx's
// thread, with the module record current at that moment; the user-interface
// question is answered from what fcitx's thread noted at its last tick.
#pragma once

#include <atomic>

#include "companionHost.h"

struct _FcitxInstance;
class HostCallQueue;

class ModuleCompanionHost final : public CompanionHost {
public:
    // `hostCalls` outlives the host.
    explicit ModuleCompanionHost(HostCallQueue& hostCalls) : hostCalls_(hostCalls) {}

    bool isClassicUiCurrent() override;
    void setStatusItemsVisible(bool visible) override;
    void togglePunctuation(_FcitxRime* record) override;

    // fcitx's thread: notes the current user interface.
    void noteHost(_FcitxInstance* instance);

private:
    HostCallQueue& hostCalls_;
    std::atomic<bool> classicUi_{false};
};
