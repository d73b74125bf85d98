/*
 * Formats epoch seconds in the system's local time zone.
 */
#include "local_time.h"

#include <ctime>

namespace nubi {

namespace {
std::string format(int64_t seconds, const char* pattern) {
    std::time_t t = seconds;
    std::tm parts {};
    localtime_r(&t, &parts);
    // Must hold the longest pattern's text, 19 characters plus the terminator; strftime returns 0
    // when it does not fit.
    char buffer[32];
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &parts);
    return std::string(buffer, n);
}
}  // namespace

std::string localDay(int64_t seconds) { return format(seconds, "%Y-%m-%d"); }

std::string localDateTime(int64_t seconds) { return format(seconds, "%Y-%m-%d %H:%M:%S"); }

}  // namespace nubi
