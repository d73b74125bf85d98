/*
 * Reads and changes the saved client state, each call under its own ServiceContext. A change loads
 * the whole state, alters one part and saves it before the lock goes, so two callers cannot
 * overwrite each other's changes.
 */
#include "session.h"

#include "crypto.h"
#include "nubi/NubiResult.h"
#include "service_context.h"

namespace nubi {

int readSession(ClientState& out) {
    ServiceContext ctx;
    return loadClientState(ctx, out);
}

int storeSessionValue(const std::string& key, const std::string& value) {
    if (key.empty() || key.size() > kMaxValueKeyBytes || value.size() > kMaxValueBytes) return rc::kInvalidArgument;
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    auto found = state.values.find(key);
    if (found != state.values.end() && found->second == value) return rc::kOk;
    state.values[key] = value;
    return saveClientState(ctx, state);
}

int ensureAnonymousUid() {
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (!state.anonUid.empty()) return rc::kOk;
    if (!randomToken(16, state.anonUid)) return rc::kInternal;
    return saveClientState(ctx, state);
}

}  // namespace nubi
