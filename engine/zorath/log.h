// Engine log lines go to standard error, prefixed so they stand out in the
// host's log. The engine logs only what a user or developer must know about:
// data that could not be read, resources that were refused.
#pragma once

namespace zorath {

void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorath
