// The build without the companion server: no companion can queue text, so
// there is never anything to deliver.
#include "companion_link.h"

namespace {

class NoCompanionLink final : public CompanionLink {
public:
    int start() override { return 0; }
    void stop() override {}
    void setGlobalIme(_FcitxRime*, const char*) override {}
    void setZorEngineInst(Engine*) override {}
    void setZorSession(ZorSession*) override {}
    Take takeCommit(std::string&, uintptr_t) override { return Take::Empty; }
    void noteFocus(uintptr_t) override {}
    void wakeCommitQueue() override {}
    void queueCommit(const std::string&) override {}
    void hostTick(_FcitxRime*) override {}
    bool available() const override { return false; }
};

}  // namespace

CompanionLink& companionLink() {
    static NoCompanionLink link;
    return link;
}
