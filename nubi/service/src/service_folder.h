// Where the service keeps its data, and the names inside that folder.
//
//   .lock          lock file that serialises processes
//   secret         random key the phone-number hashes are made with
//   client.json    this installation's identity, signed-in account, settings
//   accounts/      one record per account, named by the number's hash
//   verify/        pending verification codes (hashes only), same names
//   backups/<key>/ each account's backed-up user files
//   catalogue/     catalogue.json and one ZIP per dictionary
//   logs/          usage caches, daily totals, filed records
//   outbox.txt     the text messages with verification codes
#pragma once

#include <string>

namespace nubi {

namespace layout {
constexpr const char* kLock = ".lock";
constexpr const char* kSecret = "secret";
constexpr const char* kClientState = "client.json";
constexpr const char* kAccounts = "accounts";
constexpr const char* kVerify = "verify";
constexpr const char* kBackups = "backups";
constexpr const char* kCatalogue = "catalogue";
constexpr const char* kLogs = "logs";
constexpr const char* kOutbox = "outbox.txt";
}  // namespace layout

// ~/.local/share/wenlora/service; empty when the home folder is unknown. The
// test build of the library (WENLORA_NUBI_TEST_HOOKS) takes
// $WENLORA_SERVICE_DIR first, so tests can share one service between two
// homes; a relative one gives empty there.
std::string serviceRoot();

// Creates the folder and its sub-folders with mode 0700 when missing, and
// narrows the folder itself to 0700.
bool ensureServiceFolder(const std::string& root, std::string& error);

}  // namespace nubi
