/*
 * Adapts the command handler to the CompanionLink interface, mostly by forwarding calls to it.
 * attach hands it the host calls and the usage reporter, start brings up its server, and hostTick
 * feeds it the current user interface and focus from fcitx's thread.
 */
#include "companion_link_grpc.h"

#include "ImeGrpcServerMgrI.h"
#include "X11Fakeinput.h"
#include "failure_notice.h"
#include "imeconfmgr.h"
#include "module_state.h"

GrpcCompanionLink::GrpcCompanionLink(HostCallQueue& hostCalls)
    : host_(hostCalls), handler_(&server_, X11Fakeinput::shared()) {}

void GrpcCompanionLink::attach() {
    handler_.setHost(&host_);
    handler_.setUsageReporter(&reporter_);
}

int GrpcCompanionLink::start() {
    const int rc = handler_.StartServer();
    // The notice is an extra: the caller still receives this code unchanged.
    if (rc == GrpcServer::ImeGrpcServerMgrI::kPortFileNotWritten)
        failure_notice::notSaved(failure_notice::kPortFile, ImeConfMgr::instance()->getImeCfgPath(), std::string());
    return rc;
}

void GrpcCompanionLink::stop() {
    // Host and reporter are withdrawn before the shutdown, so a later start needs attach again.
    handler_.setHost(nullptr);
    handler_.setUsageReporter(nullptr);
    handler_.Shutdown();
}

void GrpcCompanionLink::setGlobalIme(_FcitxRime* record, const char* label) { handler_.setGlobalIme(record, label); }
void GrpcCompanionLink::setZorEngineInst(Engine* engine) { handler_.setZorEngineInst(engine); }
void GrpcCompanionLink::setZorSession(ZorSession* session) { handler_.setZorSession(session); }

CompanionLink::Take GrpcCompanionLink::takeCommit(std::string& text, uintptr_t focus) {
    GrpcWapper::_GrpcCommitContext context;
    // text is written only on Delivered; for Dropped and Empty the caller's string keeps its old
    // content.
    switch (handler_.takeCommit(context, focus)) {
    case GrpcWapper::Take::Delivered:
        text = context.str;
        return Take::Delivered;
    case GrpcWapper::Take::Dropped: return Take::Dropped;
    case GrpcWapper::Take::Empty: break;
    }
    return Take::Empty;
}

void GrpcCompanionLink::noteFocus(uintptr_t focus) { handler_.noteFocus(focus); }
void GrpcCompanionLink::wakeCommitQueue() { handler_.wakeCommitQueue(); }
void GrpcCompanionLink::queueCommit(const std::string& text) { handler_.setCommit(text); }

void GrpcCompanionLink::hostTick(_FcitxRime* record) {
    host_.noteHost(record->owner);
    // The input context serves only as a number identifying the focus; it is not dereferenced
    // here.
    noteFocus(reinterpret_cast<uintptr_t>(FcitxInstanceGetCurrentIC(record->owner)));
}

std::unique_ptr<CompanionLink> makeCompanionLink(HostCallQueue& hostCalls) {
    return std::unique_ptr<CompanionLink>(new GrpcCompanionLink(hostCalls));
}
