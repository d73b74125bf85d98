/*
 * Looks a call name up in WENLORA_NUBI_INJECT and applies the delay and result code given for it.
 * The variable is read anew on each call and split at ';'; the first entry that parseEntry accepts
 * for the name decides, and later ones are not looked at.
 */
#include "fault_injection.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace nubi {

namespace {

constexpr long kMaxDelayMs = 10 * 60 * 1000;

// strtol takes a sign, so codes such as -2 pass; trailing text or overflow is refused.
bool parseNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) return false;
    out = value;
    return true;
}

struct Injection {
    bool hasCode = false;
    long code = 0;
    long delayMs = 0;
};

// Parses "<call>[=<code>][@<ms>]"; false when it is not about `call` or
// unusable. A bare name injects nothing.
bool parseEntry(const std::string& entry, const char* call, Injection& out) {
    // For "sendVerify=-2@500" nameEnd is 10 and `at` is 13, so the code is the two characters "-2"
    // and the delay 500.
    const size_t nameEnd = entry.find_first_of("=@");
    if (nameEnd == std::string::npos || entry.compare(0, nameEnd, call) != 0 || std::strlen(call) != nameEnd) {
        return false;
    }
    const size_t at = entry.find('@', nameEnd);
    Injection injection;
    if (entry[nameEnd] == '=') {
        const size_t codeLength = at == std::string::npos ? std::string::npos : at - nameEnd - 1;
        if (!parseNumber(entry.substr(nameEnd + 1, codeLength), injection.code)) return false;
        injection.hasCode = true;
    }
    if (at != std::string::npos) {
        if (!parseNumber(entry.substr(at + 1), injection.delayMs) || injection.delayMs < 0) return false;
        if (injection.delayMs > kMaxDelayMs) injection.delayMs = kMaxDelayMs;
    }
    // Assigned last, so an entry with a good code but a bad delay has no effect at all.
    out = injection;
    return true;
}

}  // namespace

bool injectedResult(const char* call, int& code) {
    const char* configured = std::getenv("WENLORA_NUBI_INJECT");
    if (!configured || !*configured) return false;
    std::string text = configured;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        // For an entry of blanks both searches give npos: this erases everything, and the next
        // line's npos + 1 wraps to 0, which is valid on an empty string.
        entry.erase(0, entry.find_first_not_of(' '));
        entry.erase(entry.find_last_not_of(' ') + 1);
        Injection injection;
        if (parseEntry(entry, call, injection)) {
            if (injection.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(injection.delayMs));
            // A delay without a code has been slept through by now; false lets the real call run.
            if (!injection.hasCode) return false;
            code = static_cast<int>(injection.code);
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace nubi
