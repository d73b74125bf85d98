/*
 * Reads and writes the whole ClientState as one JSON file inside an open ServiceContext. Saving
 * rewrites the complete file, so a change means loading, editing the struct and saving it again.
 * Loading assigns `out` just before returning rc::kOk, so a failure leaves it unchanged.
 */
#include "client_state.h"

#include <cstdio>

#include "diagnostics.h"
#include "json_text.h"
#include "nubi/NubiResult.h"
#include "service_folder.h"

namespace nubi {

int loadClientState(const ServiceContext& ctx, ClientState& out) {
    if (ctx.status() != rc::kOk) return ctx.status();
    std::string file = ctx.path(layout::kClientState);
    std::string text, error;
    ClientState state;
    switch (readWholeFile(file, text, error, true)) {
    case ReadStatus::Missing:
        out = state;
        return rc::kOk;
    // An unreadable file is an error, not an empty state: a later save would otherwise replace the
    // user's data with blanks.
    case ReadStatus::Failed:
        return ctx.storageFailure(error);
    case ReadStatus::Ok:
        break;
    }
    Json::Value root;
    if (!parseJsonText(text, root, error) || !root.isObject()) {
        logNote("client state damaged, starting afresh: " + error);
        // Replaces an earlier .damaged file, so the latest one is kept.
        std::rename(file.c_str(), (file + ".damaged").c_str());
        out = state;
        return rc::kOk;
    }
    state.anonUid = stringField(root, "anonUid");
    state.accountKey = stringField(root, "accountKey");
    state.accountUid = stringField(root, "accountUid");
    state.nickname = stringField(root, "nickname");
    state.pendingVerifyKey = stringField(root, "pendingVerifyKey");
    const Json::Value& values = root["values"];
    if (values.isObject()) {
        for (const std::string& key : values.getMemberNames()) {
            // Values that are not strings are skipped, and so vanish from the file at the next
            // save.
            if (values[key].isString()) state.values[key] = values[key].asString();
        }
    }
    out = state;
    return rc::kOk;
}

int saveClientState(const ServiceContext& ctx, const ClientState& state) {
    Json::Value root(Json::objectValue);
    // Written for the file's readers; loadClientState does not check it.
    root["format"] = 1;
    root["anonUid"] = state.anonUid;
    root["accountKey"] = state.accountKey;
    root["accountUid"] = state.accountUid;
    root["nickname"] = state.nickname;
    root["pendingVerifyKey"] = state.pendingVerifyKey;
    Json::Value values(Json::objectValue);
    for (const auto& entry : state.values) values[entry.first] = entry.second;
    root["values"] = values;
    std::string error;
    if (!saveJsonFile(ctx.path(layout::kClientState), root, error)) return ctx.storageFailure(error);
    return rc::kOk;
}

}  // namespace nubi
