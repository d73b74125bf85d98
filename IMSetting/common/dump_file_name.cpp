/*
 * Builds the name piece by piece in the caller's buffer; format() runs stem() first and appends
 * the suffix to its result.
 */
#include "dump_file_name.h"

#include "civil_time.h"
#include "crash_support.h"

namespace dump_name {

bool stem(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    const wenlora::CivilTime t = wenlora::civilTimeOf(localSeconds);

    wenlora::crash::SafeText name(out, size);
    name.add(folder).add("/");
    // The sign is written separately because dec() is given an unsigned number.
    if (t.year < 0) name.add("-");  // before year 0: not a time a crash happens at
    name.dec(static_cast<unsigned long long>(t.year < 0 ? -t.year : t.year), 4);
    name.dec(t.month, 2).dec(t.day, 2).dec(t.hour, 2).dec(t.minute, 2).dec(t.second, 2);
    return name.ok();
}

bool format(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!stem(out, size, folder, localSeconds)) return false;
    std::size_t length = 0;
    while (out[length]) ++length;
    // Starts on the terminator with the space left: "/tmp/20240305070809" has 19 characters, so 45
    // of 64 bytes remain.
    return wenlora::crash::SafeText(out + length, size - length).add(kSuffix).ok();
}

}  // namespace dump_name
