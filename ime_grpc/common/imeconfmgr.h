// The port file ~/.config/wenlora/server.ini: where the module's companion
// server listens and the token a client must present. The server writes it
// at start and removes its entries when it shuts down; every client reads it
// before each connection attempt, so a module restarted on another port is
// found again.
//
// Content: section "ServerPort" with "port" (decimal) and "token". Other
// sections and keys of the file are kept. Because of the token the file is
// always written as a new file of mode 0600 and renamed into place.
#pragma once

#include <string>

struct ImeServerInfo {
    int port = 0;       // 0: no usable port
    std::string token;  // empty: none recorded
};

class ImeConfMgr {
public:
    // The process-wide object; it holds no data, each call reads the file anew.
    static ImeConfMgr* instance();

    // The recorded port, 0 when the file, the key or a number is missing.
    int loadLocalPort();
    // Port and token from one reading of the file.
    ImeServerInfo loadServerInfo();

    // Records the port alone (the token entry stays as it is). 0 on success.
    int saveLocalPort(const int& port);
    // Records port and token. 0 on success; otherwise -1 with the reason in
    // `*error` (when given). Port 0 is refused: it is never published.
    int saveServerInfo(int port, const std::string& token, std::string* error = nullptr);
    // Removes port and token when the file still records `port` (a newer
    // server may have replaced them); the file goes when nothing else is left
    // in it. 0 removed, 1 not ours or no file, -1 failure.
    int removeServerInfo(int port);

    // "~/.config/wenlora/server.ini", its folder created when missing. Empty
    // when the home folder is unknown: then nothing is read or written.
    std::string getImeCfgPath();
};
