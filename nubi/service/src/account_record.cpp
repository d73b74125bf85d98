/*
 * Maps an AccountRecord to a JSON object and back, while the record store finds the file by
 * account key. The key is not a member of the object: loading puts the caller's key back into the
 * record, and saving uses it only to address the record.
 */
#include "account_record.h"

#include "json_text.h"
#include "nubi/NubiResult.h"
#include "record_store.h"
#include "service_folder.h"

namespace nubi {

// Fills a local record and copies it out last, so the caller's record is untouched on any failure.
int loadAccount(const ServiceContext& ctx, const std::string& key, AccountRecord& out) {
    Json::Value record;
    if (int status = loadRecordOr(ctx, layout::kAccounts, key, rc::kUnknownNumber, record)) return status;
    AccountRecord account;
    account.key = key;
    account.masked = stringField(record, "masked");
    // Falls back to the mask, so masked has to be read before this line.
    account.nickname = stringField(record, "nickname", account.masked);
    account.uid = stringField(record, "uid");
    account.password.salt = stringField(record, "salt");
    account.password.hash = stringField(record, "hash");
    account.password.iterations = static_cast<int>(intField(record, "iterations", 0));
    account.failedLogins = static_cast<int>(intField(record, "failedLogins"));
    account.lockedUntil = intField(record, "lockedUntil");
    account.created = intField(record, "created");
    out = account;
    return rc::kOk;
}

bool saveAccount(const ServiceContext& ctx, const AccountRecord& account, std::string& error) {
    Json::Value record(Json::objectValue);
    record["format"] = 1;
    record["masked"] = account.masked;
    record["nickname"] = account.nickname;
    record["uid"] = account.uid;
    record["salt"] = account.password.salt;
    record["hash"] = account.password.hash;
    record["iterations"] = account.password.iterations;
    record["failedLogins"] = account.failedLogins;
    // Where int64_t is long and Json::Int64 is long long, the uncast value would make the
    // Json::Value conversion ambiguous.
    record["lockedUntil"] = Json::Int64(account.lockedUntil);
    record["created"] = Json::Int64(account.created);
    return saveRecord(ctx, layout::kAccounts, account.key, record, error);
}

bool removeAccount(const ServiceContext& ctx, const std::string& key, std::string& error) {
    return removeRecord(ctx, layout::kAccounts, key, error);
}

}  // namespace nubi
