// The companion server as a library of its own, libwenlora-link-server.so in
// <prefix>/files/bin, which the module opens when it starts the server: gRPC,
// protobuf and their libraries are loaded into fcitx then, not with the
// module fcitx loads at its start.
//
// The one entry point hands out the library's server; `logger` is the
// program's logger (VexleLog_Singleton::instance(), may be null), through
// which the library's log lines go.
#pragma once

#include "ImeGrpcServerMgrI.h"
#include "vexlelog.h"

#define WENLORA_LINK_SERVER_LIBRARY "libwenlora-link-server.so"
#define WENLORA_LINK_SERVER_ENTRY "wenlora_link_server"

extern "C" {
typedef GrpcServer::ImeGrpcServerMgrI* (*WenloraLinkServerEntry)(VexleLog_Impl* logger);
}
