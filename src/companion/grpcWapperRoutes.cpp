// Where each companion request goes: a table keyed by client and command.
// A request of a client in kClientRoutes passes the client's admission step,
// then runs the handler of its (client, command) row; then, whatever its
// client, the handler of an any-client row of its command (the usage
// reports). Names are compared exactly, case included.
#include "LinkLog.h"
#include "grpcWapper.h"
#include "link_protocol.h"

namespace {

// Never equal to a client name: sameName() is false for null, so rows with it are reached only by
// a lookup that itself passes null.
constexpr const char* kAnyClient = nullptr;

// The null test comes first because comparing a std::string with a null pointer is undefined.
bool sameName(const char* name, const std::string& text) { return name && text == name; }

}  // namespace

using namespace companion;

// A null admit lets the request through unasked; a null text drops an unlisted command without a
// warning.
const GrpcWapper::ClientRoute GrpcWapper::kClientRoutes[] = {
    {kClientSymbol, nullptr, nullptr},
    {kClientHwr, &GrpcWapper::admitHwr, nullptr},
    {kClientThesaurus, &GrpcWapper::onNotifyThesaurus, "GrpcWapper::onNotifyThesaurus | Unknown command"},
    {kClientQimpanel, nullptr, nullptr},
};

const GrpcWapper::CommandRoute GrpcWapper::kCommandRoutes[] = {
    {kClientSymbol, kCmdCommit, &GrpcWapper::onNotifySymbol},
    {kClientHwr, kCmdProcess, &GrpcWapper::onHwrProcess},
    {kClientHwr, kCmdWordAssociation, &GrpcWapper::onHwrWordAssociation},
    {kClientHwr, kCmdCommit, &GrpcWapper::onHwrCommit},
    {kClientHwr, kCmdFakeKey, &GrpcWapper::onHwrFakeKey},
    {kClientThesaurus, kCmdAddRes, &GrpcWapper::onAddRes},
    {kClientThesaurus, kCmdDelRes, &GrpcWapper::onDelRes},
    {kClientQimpanel, kCmdUiToggle, &GrpcWapper::onNotifyQimpanel},
    {kAnyClient, kCmdLogStat, &GrpcWapper::onLogStat},
    {kAnyClient, kCmdLogOp, &GrpcWapper::onLogOp},
    {kAnyClient, kCmdLogMonitor, &GrpcWapper::onLogMonitor},
    {kAnyClient, kCmdLogMonitors, &GrpcWapper::onLogMonitors},
};

// Returns the first matching row, or null; the table is static, so the pointer stays valid.
const GrpcWapper::CommandRoute* GrpcWapper::findCommand(const char* client, const std::string& command) {
    for (const CommandRoute& route : kCommandRoutes) {
        const bool clientMatches = client ? sameName(route.client, client) : route.client == kAnyClient;
        if (clientMatches && sameName(route.command, command)) return &route;
    }
    return nullptr;
}

void GrpcWapper::onNotify(ImeParamsBody& body) {
    LINK_LOG_INFO("GrpcWapper::onNotify | clientname:%s, cmd:%s", body.clientname.c_str(), body.command.c_str());
    for (const ClientRoute& client : kClientRoutes) {
        if (!sameName(client.client, body.clientname)) continue;
        // A refusal leaves only the loop: the any-client lookup after it still runs, so usage
        // reports do not depend on admission.
        if (client.admit && !(this->*client.admit)(body)) break;
        if (const CommandRoute* route = findCommand(client.client, body.command)) {
            (this->*route->handle)(body);
        } else if (client.unknownCommand) {
            // An admitted "logStat" from the thesaurus client has no row under that client, so it
            // is warned about here and then still handled by the any-client row below.
            LINK_LOG_WARN("%s", client.unknownCommand);
        }
        break;
    }
    if (const CommandRoute* route = findCommand(kAnyClient, body.command)) (this->*route->handle)(body);
}

bool GrpcWapper::onResponse(ImeParamsBody& body) {
    LINK_LOG_INFO("GrpcWapper::onResponse | clientname:%s, cmd:%s", body.clientname.c_str(), body.command.c_str());
    return body.clientname == kClientQimpanel && body.command == kCmdImeSelect;
}

// The flag is copied under its lock, which is released before InitHwrEngine() is called. The
// answer is onNotifyHwr()'s alone.
bool GrpcWapper::admitHwr(ImeParamsBody& body) {
    bool ready = false;
    {
        mutex_guard<thread_mutex> guard(hwrProcessMutex_);
        ready = hwrReady_;
    }
    if (!ready) InitHwrEngine();
    return onNotifyHwr(body);
}

// Logins of other clients are ignored; for the pad this returns without waiting for the load or
// release.
void GrpcWapper::onClientPresence(const std::string& client, bool present) {
    if (client == kClientHwr) recogniserKeeper_.padsPresent(present);
}
