// The crash file name of the Qt programs: the folder, "/", the local date
// and time as "YYYYMMDDhhmmss" (zero-padded, so names sort by time and no
// two moments share one), then "_dump": 5 March 2024 07:08:09 gives
// "20240305070809_dump". A second crash in the same second is written as
// "20240305070809-2_dump" and so on (crash_support.h): no dump replaces
// another.
//
// Built for a signal handler: no allocation, no locks, no time-zone look-up.
#pragma once

#include <cstddef>

namespace dump_name {

const char kSuffix[] = "_dump";

// Writes "<folder>/<YYYYMMDDhhmmss>" into `out` for the local time
// `localSeconds` (seconds since 1970-01-01 00:00 of the local clock, i.e.
// UTC time plus the zone's offset). False when it does not fit.
bool stem(char* out, std::size_t size, const char* folder, long long localSeconds);

// The same followed by kSuffix: the name of the first dump of that second.
bool format(char* out, std::size_t size, const char* folder, long long localSeconds);

}  // namespace dump_name
