/*
 * Checks the table parser against fixed texts and the port search against the running system.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ImeNetMgr.h"

namespace {

// Ports are hexadecimal: 1F90 is 8080 and 0016 is 22, the latter present only as a remote port.
const char kTable[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1\n"
    "   1: 0100007F:A1B2 0100007F:0016 01 00000000:00000000 00:00000000 00000000  1000        0 2 1\n";
// The IPv6 form has 32 address digits before the colon.
const char kTable6[] =
    "  sl  local_address                         remote_address                        st\n"
    "   0: 00000000000000000000000001000000:D431 00000000000000000000000000000000:0000 0A\n";

TEST(ImeNetMgr, SocketTablesNameLocalAndRemotePorts) {
    // The last case has a title line and no rows, so nothing is searched.
    struct Case {
        const char* table;
        int port;
        bool used;
    } cases[] = {{kTable, 8080, true}, {kTable, 0xA1B2, true}, {kTable, 22, true}, {kTable, 8081, false},
                 {kTable6, 0xD431, true}, {kTable6, 80, false}, {"header only\n", 80, false}};
    for (const Case& c : cases) {
        std::istringstream in(c.table);
        EXPECT_EQ(ImeNetMgr::tableUsesPort(in, c.port), c.used) << c.port;
    }
}

TEST(ImeNetMgr, FindsAPortThatIsFree) {
    const int port = ImeNetMgr::instance()->getInvalidLocalPort();
    ASSERT_GT(port, 0);
    // Holds as long as no other process takes the port between the two calls.
    EXPECT_EQ(ImeNetMgr::instance()->getConnectState(port), -1);
}

}  // namespace
