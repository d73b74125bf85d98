/*
 * Runs the life of an account, from registration to deletion, against records in the locked
 * service folder. Operations that take a number turn it into an account key and work on the record
 * under that key. Registration and password change need a verification for the key and consume it
 * only once the record is stored. Sign-in copies key, uid and nickname into the client state, and
 * sign-out and deletion take the account from there instead of from a number.
 */
#include "accounts.h"

#include "account_record.h"
#include "client_state.h"
#include "clock.h"
#include "crypto.h"
#include "nubi/NubiResult.h"
#include "phone_number.h"
#include "service_context.h"
#include "service_folder.h"
#include "verification.h"

namespace nubi {

namespace {

// Checks the number and the new password and hashes the password, before
// any lock is taken.
int hashNewPassword(const std::string& phone, const std::string& password, PasswordHash& hashed) {
    // The cheap checks come first, so the slow hash is spent only on input that can be accepted.
    if (!isMobileNumber(phone)) return rc::kUnusableNumber;
    if (!passwordFollowsRule(password)) return rc::kPasswordRule;
    return hashPassword(password, hashed) ? rc::kOk : rc::kInternal;
}

// Finds the account key of `phone` in the locked folder.
int keyOfNumber(ServiceContext& ctx, const std::string& phone, std::string& key) {
    if (ctx.status() != rc::kOk) return ctx.status();
    std::string secret;
    if (!ctx.secret(secret)) return rc::kStorage;
    // The key depends on the folder's secret as well as the number, so an account is found again
    // only while that secret stays the same.
    key = phoneKey(secret, phone);
    return rc::kOk;
}

int storeAccount(const ServiceContext& ctx, const AccountRecord& account) {
    std::string error;
    return saveAccount(ctx, account, error) ? rc::kOk : ctx.storageFailure(error);
}

// Whether the stored password is still the one the attempt was checked
// against: a password changed meanwhile makes the attempt fail without
// counting as a wrong guess.
bool sameHash(const PasswordHash& a, const PasswordHash& b) {
    return a.salt == b.salt && a.hash == b.hash && a.iterations == b.iterations;
}

}  // namespace

int registerAccount(const std::string& phone, const std::string& password) {
    PasswordHash hashed;
    if (int status = hashNewPassword(phone, password, hashed)) return status;
    ServiceContext ctx;
    std::string key;
    if (int status = keyOfNumber(ctx, phone, key)) return status;
    AccountRecord account;
    int found = loadAccount(ctx, key, account);
    if (found == rc::kOk) return rc::kAlreadyRegistered;
    // Only a missing record lets registration go on. A storage error is returned, so a record that
    // could not be read is not overwritten by a new one.
    if (found != rc::kUnknownNumber) return found;
    // The last argument matches ZU_ACCOUNT_FLOW_REGISTER; changePassword passes 1, as in
    // ZU_ACCOUNT_FLOW_RECOVER.
    if (int status = requireVerification(ctx, key, 0)) return status;

    account = AccountRecord();
    account.key = key;
    account.masked = maskPhone(phone);
    account.nickname = account.masked;
    account.password = hashed;
    account.created = nowSeconds();
    if (!randomToken(16, account.uid)) return rc::kInternal;
    if (int status = storeAccount(ctx, account)) return status;
    // Comes after the store, so a failed write leaves the verification usable for another try.
    consumeVerification(ctx, key);
    return rc::kOk;
}

// Works in two locked steps with the slow password check between them. The first context ends with
// its block, which frees the folder; the second loads the account again, because other callers may
// have changed or removed it meanwhile.
int signIn(const std::string& phone, const std::string& password) {
    if (!isMobileNumber(phone)) return rc::kUnusableNumber;
    std::string key;
    AccountRecord before;
    {
        ServiceContext ctx;
        if (int status = keyOfNumber(ctx, phone, key)) return status;
        if (int status = loadAccount(ctx, key, before)) return status;
        if (before.lockedUntil > nowSeconds()) return rc::kLocked;
    }
    const bool matches = passwordMatches(password, before.password);

    ServiceContext ctx;
    if (ctx.status() != rc::kOk) return ctx.status();
    AccountRecord account;
    if (int status = loadAccount(ctx, key, account)) return status;
    if (!sameHash(account.password, before.password)) return rc::kWrongPassword;
    // Tested again because parallel attempts may have set the lock during the hash; even a correct
    // password is then refused.
    if (account.lockedUntil > nowSeconds()) return rc::kLocked;

    if (!matches) {
        account.failedLogins += 1;
        int result = rc::kWrongPassword;
        // With a limit of 5, failures one to four return kWrongPassword; the fifth sets a lock of
        // 900 seconds and returns kLocked. The count restarts at 0, so five more tries are open
        // once the lock has run out.
        if (account.failedLogins >= kMaxFailedLogins) {
            account.failedLogins = 0;
            account.lockedUntil = nowSeconds() + kLockSeconds;
            result = rc::kLocked;
        }
        if (int status = storeAccount(ctx, account)) return status;
        return result;
    }
    // Skips the write when there is nothing to clear. A lock that has expired is still non-zero
    // and is reset here.
    if (account.failedLogins != 0 || account.lockedUntil != 0) {
        account.failedLogins = 0;
        account.lockedUntil = 0;
        if (int status = storeAccount(ctx, account)) return status;
    }
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    state.accountKey = key;
    state.accountUid = account.uid;
    state.nickname = account.nickname;
    return saveClientState(ctx, state);
}

int changePassword(const std::string& phone, const std::string& password) {
    PasswordHash hashed;
    if (int status = hashNewPassword(phone, password, hashed)) return status;
    ServiceContext ctx;
    std::string key;
    if (int status = keyOfNumber(ctx, phone, key)) return status;
    // Checked before the account is loaded, so kUnknownNumber is reported only to a caller who has
    // passed verification.
    if (int status = requireVerification(ctx, key, 1)) return status;
    AccountRecord account;
    if (int status = loadAccount(ctx, key, account)) return status;
    account.password = hashed;
    // Proving the number by a code also lifts a lock from failed logins.
    account.failedLogins = 0;
    account.lockedUntil = 0;
    if (int status = storeAccount(ctx, account)) return status;
    consumeVerification(ctx, key);
    return rc::kOk;
}

int signOut() {
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (!state.signedIn()) return rc::kNotSignedIn;
    state.signOut();
    return saveClientState(ctx, state);
}

int deleteSignedInAccount() {
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (!state.signedIn()) return rc::kNotSignedIn;
    std::string error;
    // Backups go first and || stops at the first failure. The account record and the sign-in then
    // remain, so the deletion can be called again.
    if (!removeTree(ctx.path(std::string(layout::kBackups) + "/" + state.accountKey), error) ||
        !removeAccount(ctx, state.accountKey, error)) {
        return ctx.storageFailure(error);
    }
    state.signOut();
    return saveClientState(ctx, state);
}

}  // namespace nubi
