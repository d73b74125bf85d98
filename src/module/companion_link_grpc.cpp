// The build with the companion server: the command handler GrpcWapper with
// its commit queue, given the module's host calls and usage reporter.
#include "companion_link.h"

#include "ImeGrpcServerMgrI.h"
#include "failure_notice.h"
#include "grpcWapper.h"
#include "imeconfmgr.h"
#include "module_companion_host.h"
#include "module_state.h"
#include "nubiUsageReporter.h"
#include "vexlelog.h"

namespace {

class GrpcCompanionLink final : public CompanionLink {
public:
    explicit GrpcCompanionLink(HostCallQueue& hostCalls) : host_(hostCalls) {}

    void attach() override {
        GrpcWapper* handler = GrpcWapper::instance();
        handler->setHost(&host_);
        handler->setUsageReporter(&reporter_);
    }
    int start() override {
        const int rc = GrpcWapper::instance()->StartServer();
        if (rc == GrpcServer::ImeGrpcServerMgrI::kPortFileNotWritten)
            failure_notice::notSaved(failure_notice::kPortFile, ImeConfMgr::instance()->getImeCfgPath(), std::string());
        return rc;
    }
    void stop() override {
        GrpcWapper* handler = GrpcWapper::instance();
        handler->setHost(nullptr);
        handler->setUsageReporter(nullptr);
        handler->Shutdown();
    }
    void setGlobalIme(_FcitxRime* record, const char* label) override {
        GrpcWapper::instance()->setGlobalIme(record, label);
    }
    void setZorEngineInst(Engine* engine) override { GrpcWapper::instance()->setZorEngineInst(engine); }
    void setZorSession(ZorSession* session) override { GrpcWapper::instance()->setZorSession(session); }
    Take takeCommit(std::string& text, uintptr_t focus) override {
        GrpcWapper::_GrpcCommitContext context;
        switch (GrpcWapper::instance()->takeCommit(context, focus)) {
        case GrpcWapper::Take::Delivered:
            text = context.str;
            return Take::Delivered;
        case GrpcWapper::Take::Dropped: return Take::Dropped;
        case GrpcWapper::Take::Empty: break;
        }
        return Take::Empty;
    }
    void noteFocus(uintptr_t focus) override { GrpcWapper::instance()->noteFocus(focus); }
    void wakeCommitQueue() override { GrpcWapper::instance()->wakeCommitQueue(); }
    void queueCommit(const std::string& text) override { GrpcWapper::instance()->setCommit(text); }
    void hostTick(_FcitxRime* record) override {
        host_.noteHost(record->owner);
        noteFocus(reinterpret_cast<uintptr_t>(FcitxInstanceGetCurrentIC(record->owner)));
    }
    bool available() const override { return true; }

private:
    ModuleCompanionHost host_;
    NubiUsageReporter reporter_;
};

}  // namespace

std::unique_ptr<CompanionLink> makeCompanionLink(HostCallQueue& hostCalls) {
    return std::unique_ptr<CompanionLink>(new GrpcCompanionLink(hostCalls));
}
