// The local stand-in for text messages: verification codes are "sent" by
// appending a line to outbox.txt in the service folder, where the user reads
// them (the file is private to the user, mode 0600). Numbers appear masked.
#pragma once

#include <string>

#include "service_context.h"

namespace nubi {

// The outbox keeps roughly its latest lines; older ones are dropped once the
// file passes this size.
constexpr size_t kOutboxMaxBytes = 64 * 1024;

// One line: "<local time>\t<masked number>\t<message with the code>".
bool deliverToOutbox(const ServiceContext& ctx, const std::string& maskedPhone, int flow, const std::string& code,
                     std::string& error);

}  // namespace nubi
