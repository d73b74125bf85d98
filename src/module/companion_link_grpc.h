// The build with the companion server: the command handler GrpcWapper with
// its commit queue, over the companion server's library and the X11 key
// injector, given the module's host calls and usage reporter.
//
// The link owns the handler and the loader of the server it answers, so both
// live exactly as long as the module state; the server itself lives in its
// library, which stays loaded once opened (link_server_loader.h).
#pragma once

#include <string>

#include "companion_link.h"
#include "grpcWapper.h"
#include "link_server_loader.h"
#include "module_companion_host.h"
#include "nubiUsageReporter.h"

class GrpcCompanionLink final : public CompanionLink {
public:
    explicit GrpcCompanionLink(HostCallQueue& hostCalls);

    void attach() override;
    int start() override;
    void stop() override;
    void setGlobalIme(_FcitxRime* record, const char* label) override;
    void setZorEngineInst(Engine* engine) override;
    void setZorSession(ZorSession* session) override;
    Take takeCommit(std::string& text, uintptr_t focus) override;
    void noteFocus(uintptr_t focus) override;
    void wakeCommitQueue() override;
    void queueCommit(const std::string& text) override;
    void hostTick(_FcitxRime* record) override;
    bool available() const override { return true; }

    // The handler, which the server's threads notify.
    GrpcWapper& handler() { return handler_; }

private:
    ModuleCompanionHost host_;
    NubiUsageReporter reporter_;
    LinkServerLoader server_;
    // Declared last: it uses the three above until it is destroyed.
    GrpcWapper handler_;
};
