/*
 * Formats printf-style messages and writes each to standard error as one line with its level.
 */
#include "log.h"

#include <cstdarg>
#include <cstdio>

namespace zorath {
namespace {
void emit(const char* level, const char* fmt, va_list ap) {
    char line[1024];
    // Cuts a message to 1023 bytes; prefix and newline are added afterwards.
    std::vsnprintf(line, sizeof line, fmt, ap);
    std::fprintf(stderr, "zorath %s: %s\n", level, line);
}
}  // namespace

void logWarning(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit("warning", fmt, ap);
    va_end(ap);
}

void logError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit("error", fmt, ap);
    va_end(ap);
}

}  // namespace zorath
