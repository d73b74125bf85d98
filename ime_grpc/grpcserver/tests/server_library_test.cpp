// The server as the module opens it at run time: its own library, whose log
// lines go through the program's logger.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "imeconfmgr.h"
#include "link_server_plugin.h"
#include "temp_home.h"

using wenlora::testing::TempHome;
using wenlora::testing::readFile;

namespace {

// Follows the module's own steps: open the logger, load the library, look up the entry point,
// start the server, stop it. The logger comes first because its instance is handed to the entry
// point.
TEST(ServerLibrary, ServesAndLogsThroughTheProgramsLogger) {
    TempHome home;
    const std::string logFile = home.home() + "/server.log";
    VexleLog_Cfg_T<> cfg(logFile.c_str(), "server library test", lgm_text);
    // The file is read back while the logger is still open, so lines must not linger in a buffer.
    cfg.flush_always(true);
    cfg.level(lgl_info | lgl_warning | lgl_error);
    cfg.output(lgo_file);
    ASSERT_EQ(VexleLog_Singleton::open(cfg, nullptr, nullptr), 0);

    // RTLD_NOW makes an unresolved symbol fail here, with a message from dlerror, and not later in
    // the middle of a call.
    void* library = ::dlopen(LINK_SERVER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<WenloraLinkServerEntry>(::dlsym(library, WENLORA_LINK_SERVER_ENTRY));
    ASSERT_NE(entry, nullptr);
    GrpcServer::ImeGrpcServerMgrI* server = entry(VexleLog_Singleton::instance());
    ASSERT_NE(server, nullptr);
    server->setServerFlag("wenlora");
    ASSERT_EQ(server->initalize(), 0);
    // The port is read back through the published server information, the way a client program
    // would find it.
    EXPECT_NE(ImeConfMgr::instance()->loadServerInfo().port, 0);
    EXPECT_NE(readFile(logFile).find("listening on 127.0.0.1:"), std::string::npos) << readFile(logFile);
    EXPECT_EQ(server->destroy(), 0);
}

}  // namespace
