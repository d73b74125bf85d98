// The access token of one server run: random, shown only to the user's own
// programs through the port file (see link_protocol.h).
#pragma once

#include <string>

namespace companion {

// 32 random bytes from the system's cryptographic generator, as 64 lower-case
// hex digits. Empty when the generator fails.
std::string makeServerToken();

// Compares in time independent of where the texts differ.
bool tokensEqual(const std::string& a, const std::string& b);

}  // namespace companion
