#include "dump_file_name.h"

#include "civil_time.h"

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
    void number(long long v, int width) {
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
        while (n < width) digits[n++] = '0';
        while (n > 0) put(digits[--n]);
    }
};

}  // namespace

bool stem(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    const wenlora::CivilTime t = wenlora::civilTimeOf(localSeconds);

    Writer w{out, size};
    w.text(folder ? folder : "");
    w.put('/');
    w.number(t.year, 4);
    w.number(t.month, 2);
    w.number(t.day, 2);
    w.number(t.hour, 2);
    w.number(t.minute, 2);
    w.number(t.second, 2);
    return w.ok;
}

bool format(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!stem(out, size, folder, localSeconds)) return false;
    Writer w{out, size};
    while (out[w.len]) ++w.len;
    w.text(kSuffix);
    return w.ok;
}

}  // namespace dump_name
