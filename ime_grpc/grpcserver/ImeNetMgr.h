// Finds a loopback port for the companion server that no socket of the
// machine uses, neither as its local nor as its remote port.
#pragma once

#include <istream>

class ImeNetMgr {
public:
    static ImeNetMgr* instance();

    // A port the system would hand out now (bind to port 0), 0 on failure.
    int getLocalPort();
    // 0 when some TCP or UDP socket (IPv4 or IPv6) uses `port`, -1 when none
    // does or the socket tables cannot be read.
    int getConnectState(int port);
    // Repeats the two until a port is free, waiting 100 ms after a busy one.
    // 0 when no port could be had within a bounded number of tries.
    int getInvalidLocalPort();

    // True when one socket table (the text format of /proc/net/tcp and its
    // siblings) lists `port` as a local or remote port.
    static bool tableUsesPort(std::istream& table, int port);
};
