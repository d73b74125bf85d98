/*
 * Issues, checks and redeems the codes that registration (flow 0) and password recovery (flow 1)
 * ask for. Sending stores one record per phone key in state "sent" and notes that key in the
 * client state; checking finds the record through the noted key and either marks it "verified" or
 * takes one try off. An account operation then calls requireVerification before its change and
 * consumeVerification after it. So a record goes from sent to verified to removed, and its expiry,
 * set once at sending, limits both checking and redeeming.
 */
#include "verification.h"

#include <dirent.h>

#include <cstdio>

#include "account_record.h"
#include "client_state.h"
#include "clock.h"
#include "crypto.h"
#include "json_text.h"
#include "nubi/NubiResult.h"
#include "outbox.h"
#include "phone_number.h"
#include "record_store.h"
#include "service_folder.h"

namespace nubi {

namespace {

// The code space is small, so the hash is slowed down to make guessing the
// code from a copied record cost more than waiting for a new one.
constexpr int kCodeHashIterations = 20000;

const char* const kStateSent = "sent";
const char* const kStateVerified = "verified";

// Sending and checking both come through here, so a stored hash matches only while salt, iteration
// count and encoding stay the same. Changing any of them makes codes already sent count as wrong.
std::string hashCode(const std::string& code, const std::string& salt) {
    return base64Url(pbkdf2Sha256(code, salt, kCodeHashIterations));
}

bool isSixDigits(const std::string& code) {
    if (code.size() != 6) return false;
    for (char c : code) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Pads with zeros to keep six characters: a value of 42 becomes "000042", which isSixDigits
// accepts. The largest value is 999999, so the text and its terminator fit the buffer.
bool makeCode(std::string& out) {
    uint32_t value = 0;
    if (!randomBelow(1000000, value)) return false;
    char text[8];
    std::snprintf(text, sizeof text, "%06u", value);
    out = text;
    return true;
}

// Drops records of codes that expired more than a day ago.
void sweepStaleRecords(const ServiceContext& ctx) {
    std::string folder = ctx.path(layout::kVerify);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    // Compared with the expiry, not the sending time: a code sent at second 0 expires at 600 and
    // its record is swept once the clock is past 87000.
    const int64_t cutoff = nowSeconds() - 24 * 3600;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        const std::string suffix = ".json";
        // The name must be longer than the suffix, so a file called just ".json" does not yield an
        // empty key.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::string key = name.substr(0, name.size() - suffix.size());
        Json::Value record;
        std::string error;
        // A record that cannot be loaded stays where it is. A failed removal is passed over, as
        // sweeping must not stop a new code from being sent.
        if (loadRecord(ctx, layout::kVerify, key, record, error) == ReadStatus::Ok &&
            intField(record, "expires") < cutoff) {
            removeRecord(ctx, layout::kVerify, key, error);
        }
    }
    ::closedir(dir);
}

}  // namespace

int sendVerificationCode(int flow, const std::string& phone) {
    if (flow != 0 && flow != 1) return rc::kInvalidArgument;
    if (!isMobileNumber(phone)) return rc::kUnusableNumber;
    ServiceContext ctx;
    if (ctx.status() != rc::kOk) return ctx.status();
    std::string secret, error;
    if (!ctx.secret(secret)) return rc::kStorage;
    const std::string key = phoneKey(secret, phone);

    AccountRecord account;
    const int found = loadAccount(ctx, key, account);
    // Only "found" and "unknown number" answer the question below. Any other status ends the call,
    // so a read failure is not mistaken for an unregistered number.
    if (found != rc::kOk && found != rc::kUnknownNumber) return found;
    const bool registered = found == rc::kOk;
    if (flow == 0 && registered) return rc::kAlreadyRegistered;
    if (flow == 1 && !registered) return rc::kNotRegisteredRecover;

    const int64_t now = nowSeconds();
    Json::Value previous;
    const int hadCode = loadRecordOr(ctx, layout::kVerify, key, rc::kNoVerification, previous);
    if (hadCode != rc::kOk && hadCode != rc::kNoVerification) return hadCode;
    // With a code sent at second 1000, a new one is refused up to 1059 and sent from 1060. The
    // previous record's state and flow play no part.
    if (hadCode == rc::kOk && now < intField(previous, "sentAt") + kResendIntervalSeconds) return rc::kTooFrequent;
    sweepStaleRecords(ctx);

    std::string code, salt;
    if (!makeCode(code) || !randomToken(16, salt)) return ctx.storageFailure("random generator failed");
    Json::Value record(Json::objectValue);
    record["flow"] = flow;
    record["salt"] = salt;
    record["hash"] = hashCode(code, salt);
    record["sentAt"] = Json::Int64(now);
    record["expires"] = now + kCodeLifetimeSeconds;
    record["triesLeft"] = kCodeTries;
    record["state"] = kStateSent;
    if (!saveRecord(ctx, layout::kVerify, key, record, error)) return ctx.storageFailure(error);

    // The record is stored before the key that leads to it. The new key replaces the one of an
    // earlier number, so checkVerificationCode answers only for the number asked for last.
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    state.pendingVerifyKey = key;
    if (int status = saveClientState(ctx, state)) return status;

    if (!deliverToOutbox(ctx, maskPhone(phone), flow, code, error)) return ctx.storageFailure(error);
    return rc::kOk;
}

int checkVerificationCode(const std::string& code) {
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (state.pendingVerifyKey.empty()) return rc::kNoVerification;

    Json::Value record;
    if (int status = loadRecordOr(ctx, layout::kVerify, state.pendingVerifyKey, rc::kNoVerification, record)) {
        return status;
    }
    // Tested before the expiry, so a code that was already accepted reports "used up" even after
    // its lifetime.
    if (stringField(record, "state") != kStateSent) return rc::kCodeUsedUp;
    if (nowSeconds() >= intField(record, "expires")) return rc::kCodeExpired;
    const int64_t triesLeft = intField(record, "triesLeft");
    if (triesLeft <= 0) return rc::kCodeUsedUp;

    int result = rc::kOk;
    // Malformed input skips the slow hash but still costs a try in the branch below.
    if (isSixDigits(code) &&
        equalInConstantTime(hashCode(code, stringField(record, "salt")), stringField(record, "hash"))) {
        record["state"] = kStateVerified;
        record["verifiedAt"] = nowSeconds();
    } else {
        // The fifth wrong try stores 0 and still answers "wrong"; from the sixth call on the check
        // above answers "used up", even for the right code.
        record["triesLeft"] = triesLeft - 1;
        result = rc::kCodeWrong;
    }
    std::string error;
    // The verdict is given only after it is stored, so a wrong guess whose count could not be
    // saved ends as a storage failure.
    if (!saveRecord(ctx, layout::kVerify, state.pendingVerifyKey, record, error)) return ctx.storageFailure(error);
    return result;
}

int requireVerification(const ServiceContext& ctx, const std::string& key, int flow) {
    Json::Value record;
    if (int status = loadRecordOr(ctx, layout::kVerify, key, rc::kNoVerification, record)) return status;
    // The default of -1 equals neither flow, so a record without a flow is refused.
    if (stringField(record, "state") != kStateVerified || intField(record, "flow", -1) != flow ||
        nowSeconds() >= intField(record, "expires")) {
        return rc::kNoVerification;
    }
    return rc::kOk;
}

void consumeVerification(const ServiceContext& ctx, const std::string& key) {
    std::string error;
    // The caller's change is already stored by now, so a failed removal is reported to the context
    // and not returned.
    if (!removeRecord(ctx, layout::kVerify, key, error)) ctx.storageFailure(error);
}

}  // namespace nubi
