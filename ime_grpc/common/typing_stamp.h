// Text and keys a companion program types ("commit", "fakekey") go to the
// field that had the focus when the user acted, soon, or nowhere: a symbol
// clicked while no field had the focus, or while the module was not
// running, must not land a minute later in a terminal or a password box.
//
// The client's link stamps each typing request with the moment it was
// queued (param "actedAt", milliseconds since the epoch) unless the sender
// stamped it already. What cannot be typed within the lifetime, or would go
// to another field than the one focused at that moment, is dropped; the
// sender gets the answer {the request's command and params, response true,
// errcode kErrNotTyped, an errstr saying why}. Text the module types is
// confirmed the same way with errcode 0 (typedAnswer), so a pad acts on
// what was typed (what follows a word, the recently used symbols) and on
// nothing else. Peers that do not know the stamp keep working: a module
// reads a missing stamp as the arrival time, a pad takes the answer as an
// error answer and ignores the confirmation.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ImeParamsBody.h"

namespace typing {

inline constexpr char kParamActedAt[] = "actedAt";
inline constexpr int32_t kErrNotTyped = -2;
// How long typing may wait for its field.
inline constexpr std::chrono::milliseconds kLifetime{3000};

inline bool isTypingCommand(const std::string& command) { return command == "commit" || command == "fakekey"; }

inline int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The stamp of `body`, or `fallback` when it has none or it is not a number.
inline int64_t actedAtMs(const ImeParamsBody& body, int64_t fallback) {
    const std::string* text = body.param(kParamActedAt);
    if (!text || text->empty()) return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    return *end == '\0' && value > 0 ? static_cast<int64_t>(value) : fallback;
}

// Stamps a typing request that carries no stamp yet.
inline void stamp(ImeParamsBody& body, int64_t at) {
    if (isTypingCommand(body.command) && !body.param(kParamActedAt)) body.params[kParamActedAt] = std::to_string(at);
}

inline bool expired(int64_t actedAt, int64_t now, std::chrono::milliseconds lifetime) {
    return now - actedAt > lifetime.count();
}

// The answer telling `request`'s sender that it was not typed.
inline ImeParamsBody notTypedAnswer(const ImeParamsBody& request, const std::string& clientname,
                                    const std::string& why) {
    return ImeParamsBody(clientname, request.command, request.params, std::string(), true, kErrNotTyped,
                         "Not typed: " + why, false);
}

// The answer telling `request`'s sender that its text was typed.
inline ImeParamsBody typedAnswer(const ImeParamsBody& request, const std::string& clientname) {
    return ImeParamsBody(clientname, request.command, request.params, std::string(), true, 0, std::string(), false);
}

// True for the module's answer to a "commit": typed or, with kErrNotTyped,
// not typed; its param "str" is the text.
inline bool isCommitAnswer(const ImeParamsBody& body) { return body.response && body.command == "commit"; }

}  // namespace typing
