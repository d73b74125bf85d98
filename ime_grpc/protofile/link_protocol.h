// Names shared by both ends of the companion link.
//
// Security: the link listens on 127.0.0.1 only, which every local process and
// every local user can reach. So that only the user's own programs can type
// into the user's windows, the module creates a random token at each start
// and writes it, with the port, into ~/.config/wenlora/server.ini (mode 0600).
// A client sends it as the call metadata kTokenMetadataKey when it opens its
// stream; the module refuses every stream whose metadata does not hold the
// current token (status UNAUTHENTICATED) before reading any message.
//
// A stream's client name is fixed by its first "login"; the module ignores
// later messages on that stream that carry another client name.
#pragma once

namespace companion {

// Metadata key of the access token (lower case, as gRPC metadata requires).
inline constexpr char kTokenMetadataKey[] = "wenlora-token";

// Initial metadata the module sends as soon as it has accepted a stream's
// token, so a client knows its connection is usable before it sends anything.
inline constexpr char kAcceptedMetadataKey[] = "wenlora-accepted";

// Client name the module writes on everything it sends.
inline constexpr char kServerFlag[] = "wenlora";

// Full method name of the one service method.
inline constexpr char kCreateRecMethod[] = "/Wenlora.Wenlora/createRec";

// Commands every client may send.
inline constexpr char kCmdLogin[] = "login";
inline constexpr char kCmdHeartbeat[] = "heartbeat";

// Client names of the companion programs.
inline constexpr char kClientSymbol[] = "wenloraSpecificSymbol";
inline constexpr char kClientHwr[] = "wenloraSpecificHwr";
inline constexpr char kClientThesaurus[] = "wenloraSpecificThesaurus";
inline constexpr char kClientQimpanel[] = "wenloraQimpanel";

// Commands of the companion programs (client in brackets) and the module's
// notice to the panel.
inline constexpr char kCmdCommit[] = "commit";                    // symbol pad, handwriting pad
inline constexpr char kCmdProcess[] = "process";                  // handwriting pad
inline constexpr char kCmdWordAssociation[] = "wordAssociation";  // handwriting pad
inline constexpr char kCmdFakeKey[] = "fakekey";                  // handwriting pad
inline constexpr char kCmdAddRes[] = "addRes";                    // settings program
inline constexpr char kCmdDelRes[] = "delRes";                    // settings program
inline constexpr char kCmdUiToggle[] = "uiToggle";                // panel
inline constexpr char kCmdImeSelect[] = "imeSelect";              // module to panel
// Usage reports, accepted from any client.
inline constexpr char kCmdLogStat[] = "logStat";
inline constexpr char kCmdLogOp[] = "logOp";
inline constexpr char kCmdLogMonitor[] = "logMonitor";
inline constexpr char kCmdLogMonitors[] = "logMonitors";

}  // namespace companion
