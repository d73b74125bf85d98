// Verification codes for registration and password recovery. A code is six
// random digits, delivered to the outbox; only a slow salted hash of it is
// stored, in verify/<key>.json, with its flow, expiry and tries left.
#pragma once

#include <string>

#include "service_context.h"

namespace nubi {

constexpr int kCodeLifetimeSeconds = 10 * 60;
constexpr int kResendIntervalSeconds = 60;
constexpr int kCodeTries = 5;

// sendVerify: 0 or a result code.
int sendVerificationCode(int flow, const std::string& phone);

// verifyCode: checks `code` against the latest code sent from this
// installation.
int checkVerificationCode(const std::string& code);

// For accountRegister and modifyPassword, with the caller's lock held:
// rc::kOk when the number `key` passed verifyCode for `flow` and the code has
// not expired, else rc::kNoVerification (or rc::kStorage).
int requireVerification(const ServiceContext& ctx, const std::string& key, int flow);

// Uses the verification up once the caller's change is stored.
void consumeVerification(const ServiceContext& ctx, const std::string& key);

}  // namespace nubi
