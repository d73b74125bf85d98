// One account as stored in accounts/<key>.json: no number in clear (only its
// mask for display), no password (only its salted slow hash).
#pragma once

#include <cstdint>
#include <string>

#include "password_hash.h"
#include "service_context.h"
#include "store_files.h"

namespace nubi {

struct AccountRecord {
    std::string key;       // phoneKey() of the number; the file name
    std::string masked;    // "138****8000"
    std::string nickname;  // shown by the settings program
    std::string uid;       // the account's identity for statistics
    PasswordHash password;
    int failedLogins = 0;     // consecutive failures since the last success
    int64_t lockedUntil = 0;  // no login before this time (seconds)
    int64_t created = 0;
};

// rc::kOk, rc::kUnknownNumber when there is no such account, or rc::kStorage.
int loadAccount(const ServiceContext& ctx, const std::string& key, AccountRecord& out);
bool saveAccount(const ServiceContext& ctx, const AccountRecord& account, std::string& error);
bool removeAccount(const ServiceContext& ctx, const std::string& key, std::string& error);

}  // namespace nubi
