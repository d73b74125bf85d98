// Account operations: registration, sign-in with a lock after repeated
// failures, password change by recovery, sign-out and deletion. Passwords
// are hashed before the service lock is taken, so a slow hash never holds up
// other callers.
#pragma once

#include <string>

namespace nubi {

constexpr int kMaxFailedLogins = 5;
constexpr int kLockSeconds = 15 * 60;

int registerAccount(const std::string& phone, const std::string& password);
int signIn(const std::string& phone, const std::string& password);
int changePassword(const std::string& phone, const std::string& password);
int signOut();
int deleteSignedInAccount();

}  // namespace nubi
