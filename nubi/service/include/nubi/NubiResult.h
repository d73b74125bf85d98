// Result codes of every NubiApi call. 0 is success; the dialogs of the
// settings program tell the codes below apart, and every other failure has
// a code of its own so logs say what went wrong. The texts a call returns
// in its error-text argument are short Chinese sentences for the user and
// never carry a password, a code or a full phone number.
#pragma once

#include "nubi/NubiExport.h"

namespace nubi {
namespace rc {

constexpr int kOk = 0;
constexpr int kInternal = -1;            // unexpected failure inside the library
constexpr int kNoNetwork = -2;           // service unreachable (only injected here: the service is local)
constexpr int kStorage = -3;             // the service folder or a user file cannot be read or written
constexpr int kNotRegisteredRecover = 6; // recovery code requested for a number without account
constexpr int kWrongPassword = 100001;
constexpr int kAlreadyRegistered = 100002;
constexpr int kUnknownNumber = 100005;   // login or password change for a number without account
constexpr int kUnusableNumber = 100006;  // not a mainland mobile number
constexpr int kInvalidArgument = 100007; // bad flow, type, key, paging field or value
constexpr int kPasswordRule = 100008;    // new password breaks the rule (6-30 letters and digits, both kinds)
constexpr int kCodeWrong = 100010;
constexpr int kCodeExpired = 100011;
constexpr int kCodeUsedUp = 100012;      // already used, replaced by a newer one, or no tries left
constexpr int kNoVerification = 100013;  // no code requested, or no fresh successful verifyCode for this number and flow
constexpr int kTooFrequent = 100014;     // a code was sent to this number less than 60 s ago
constexpr int kLocked = 100016;          // unusable number: too many failed logins, locked for a while
constexpr int kNotSignedIn = 100020;
constexpr int kNoBackup = 100021;        // the account has no backup of any requested type
constexpr int kNoLocalData = 100022;     // nothing to back up: no requested type has a local file
constexpr int kRefusedUrl = 100030;      // not "local:<id>" nor an archive name of the catalogue
constexpr int kNotFound = 100031;        // unknown dictionary id
constexpr int kCacheFull = 100040;       // usage cache over its size limit; the line was dropped
constexpr int kNoIdentity = 100041;      // no uid yet: getAnonLoginInfo first

}  // namespace rc

// The user-facing text of a result code ("" for 0).
NUBI_EXPORT const char* resultText(int code);

}  // namespace nubi
