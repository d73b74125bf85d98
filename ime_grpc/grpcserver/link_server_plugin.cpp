#include "link_server_plugin.h"

#include <type_traits>

#include "ImeGrpcSvrRstMgr.h"

extern "C" __attribute__((visibility("default"))) GrpcServer::ImeGrpcServerMgrI* wenlora_link_server(
    VexleLog_Impl* logger) {
    VexleLog_Singleton::adopt(logger);
    return ImeGrpcSvrRstMgr::instance();
}

// The entry point must keep the type the module looks it up as.
static_assert(std::is_same<decltype(&wenlora_link_server), WenloraLinkServerEntry>::value,
              "the entry point's type");
