// The crash file name of the Qt programs: the folder, "/", the local year,
// month, day, hour, minute and second as plain decimal numbers without
// leading zeros or separators, then "_dump" (5 March 2024 07:08:09 gives
// "202435789_dump"). Two moments may give the same name; the later crash
// then replaces the earlier file.
//
// Built for a signal handler: no allocation, no locks, no time-zone look-up.
#pragma once

#include <cstddef>

namespace dump_name {

// Writes "<folder>/<digits>_dump" into `out` for the local time `localSeconds`
// (seconds since 1970-01-01 00:00 of the local clock, i.e. UTC time plus the
// zone's offset). False when it does not fit.
bool format(char* out, std::size_t size, const char* folder, long long localSeconds);

}  // namespace dump_name
