// NubiConfig's side of the client state: identity, nickname and the stored
// key-value settings, each read or changed under the service lock.
#pragma once

#include <string>

#include "client_state.h"

namespace nubi {

constexpr size_t kMaxValueKeyBytes = 256;
constexpr size_t kMaxValueBytes = 64u << 10;

int readSession(ClientState& out);
int storeSessionValue(const std::string& key, const std::string& value);
// getAnonLoginInfo: gives the installation a random uid when it has none.
int ensureAnonymousUid();

}  // namespace nubi
