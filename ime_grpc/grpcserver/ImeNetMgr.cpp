/*
 * Picks a TCP port by letting the kernel propose one and then checking the proposal against the
 * socket tables under /proc/net. getInvalidLocalPort drives this: getLocalPort supplies a
 * candidate, getConnectState goes through the tables with tableUsesPort, and portOf decodes each
 * address. The probing socket is closed before the check, so the answer is a snapshot and the port
 * is not held for the caller. No state is kept between calls.
 */
#include "ImeNetMgr.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const int kMaxTries = 50;
const char* const kSocketTables[] = {"/proc/net/tcp", "/proc/net/tcp6", "/proc/net/udp", "/proc/net/udp6"};

// "0100007F:1F90" or "…0000:1F90" -> 8080; -1 when malformed.
int portOf(const std::string& address) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon + 1 >= address.size()) return -1;
    try {
        // stoul stops at the first character that is not a hex digit without throwing, so `used`
        // has to cover the whole tail; "1F9G" would otherwise pass as 0x1F9.
        size_t used = 0;
        const unsigned long port = std::stoul(address.substr(colon + 1), &used, 16);
        if (used != address.size() - colon - 1 || port > 65535) return -1;
        return static_cast<int>(port);
    } catch (...) {
        return -1;
    }
}

}  // namespace

ImeNetMgr* ImeNetMgr::instance() {
    static ImeNetMgr mgr;
    return &mgr;
}

int ImeNetMgr::getLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = 0;
    int port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

bool ImeNetMgr::tableUsesPort(std::istream& table, int port) {
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote;
        if (!(fields >> slot >> local >> remote)) continue;
        if (portOf(local) == port || portOf(remote) == port) return true;
    }
    return false;
}

int ImeNetMgr::getConnectState(int port) {
    for (const char* path : kSocketTables) {
        std::ifstream table(path);
        // A table that cannot be opened, such as tcp6 on a system without IPv6, is passed over and
        // the others decide.
        if (table && tableUsesPort(table, port)) return 0;
    }
    return -1;
}

int ImeNetMgr::getInvalidLocalPort() {
    for (int i = 0; i < kMaxTries; ++i) {
        const int port = getLocalPort();
        if (port == 0) return 0;
        if (getConnectState(port) != 0) return port;
        // With 50 tries the pauses add up to 5 seconds at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
