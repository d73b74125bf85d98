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

}  // namespace

bool format(char* out, std::size_t size, const char* folder, long long localSeconds) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    const wenlora::CivilTime t = wenlora::civilTimeOf(localSeconds);

    Writer w{out, size};
    w.text(folder ? folder : "");
    w.put('/');
    w.number(t.year);
    w.number(t.month);
    w.number(t.day);
    w.number(t.hour);
    w.number(t.minute);
    w.number(t.second);
    w.text("_dump");
    return w.ok;
}

}  // namespace dump_name
