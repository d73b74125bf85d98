// This installation's side of the service: its anonymous uid, the signed-in
// account, the key-value settings of NubiConfig and the number the latest
// verification code was sent to. Kept in client.json.
#pragma once

#include <map>
#include <string>

#include "service_context.h"

namespace nubi {

struct ClientState {
    std::string anonUid;
    std::string accountKey;  // empty when nobody is signed in
    std::string accountUid;
    std::string nickname;
    std::map<std::string, std::string> values;
    // The latest sendVerify, which verifyCode checks against.
    std::string pendingVerifyKey;

    bool signedIn() const { return !accountKey.empty(); }
    std::string uid() const { return signedIn() ? accountUid : anonUid; }
    void signOut() {
        accountKey.clear();
        accountUid.clear();
        nickname.clear();
    }
};

// Fails with the context's status when the folder is unusable. A missing
// file gives the empty state. A damaged file is moved aside to
// client.json.damaged (and logged) and the empty state is used, so one bad
// write never locks the user out of the service. 0 or rc::kStorage.
int loadClientState(const ServiceContext& ctx, ClientState& out);
int saveClientState(const ServiceContext& ctx, const ClientState& state);

}  // namespace nubi
