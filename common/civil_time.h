// Calendar date and clock time of a count of seconds since 1970-01-01 00:00,
// computed with whole numbers only (proleptic Gregorian calendar). Pass UTC
// seconds plus the zone's offset to get local time.
//
// Safe inside a signal handler: no allocation, no locks, no time-zone
// look-up, which is why the crash handlers use it instead of localtime_r.
#pragma once

namespace wenlora {

struct CivilTime {
    long long year;
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};

CivilTime civilTimeOf(long long seconds);

}  // namespace wenlora
