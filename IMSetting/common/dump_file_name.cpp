#include "dump_file_name.h"

namespace dump_name {

namespace {

struct Writer {
    char* out;
    std::size_t size;
    std::size_t len = 0;
    bool ok = true;

    void put(char c) {
        if (len + 1 >= size) {
            ok = false;
            return;
        }
        out[len++] = c;
        out[len] = '\0';
    }
    void text(const char* s) {
        while (*s) put(*s++);
    }
    void number(long long v) {
        if (v < 0) {
            put('-');
            v = -v;
        }
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && n < 24);
        while (n > 0) put(digits[--n]);
    }
};

// Year, month and day of a day count since 1970-01-01 (proleptic Gregorian
// calendar; the era arithmetic keeps every step in whole numbers).
void dateOf(long long days, long long* year, int* month, int* day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

}  // namespace

bool format(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    long long days = localSeconds / 86400;
    long long secondOfDay = localSeconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    long long year;
    int month, day;
    dateOf(days, &year, &month, &day);

    Writer w{out, size};
    w.text(folder ? folder : "");
    w.put('/');
    w.number(year);
    w.number(month);
    w.number(day);
    w.number(secondOfDay / 3600);
    w.number(secondOfDay / 60 % 60);
    w.number(secondOfDay % 60);
    w.text("_dump");
    return w.ok;
}

}  // namespace dump_name
