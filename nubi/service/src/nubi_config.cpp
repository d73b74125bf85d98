// NubiConfig: thin entry points over the client state. None of them throws;
// a service folder that cannot be read gives the defaults.
#include "nubi/NubiConfig.h"

#include <exception>

#include "clock.h"
#include "diagnostics.h"
#include "local_time.h"
#include "nubi/NubiResult.h"
#include "service_context.h"
#include "session.h"

namespace {

// Runs `body`, turning an escaped exception into `fallback`.
template <class Result, class Body>
Result guarded(const char* call, Result fallback, Body body) {
    try {
        return body();
    } catch (const std::exception& e) {
        nubi::logNote(std::string("NubiConfig::") + call + " | " + e.what());
    } catch (...) {
        nubi::logNote(std::string("NubiConfig::") + call + " | unknown failure");
    }
    return fallback;
}

// A field of the client state, "" when it cannot be read.
template <class Field>
std::string sessionField(const char* call, Field field) {
    return guarded(call, std::string(), [&] {
        nubi::ClientState state;
        return nubi::readSession(state) == nubi::rc::kOk ? field(state) : std::string();
    });
}

}  // namespace

int NubiConfig::initConfig() {
    return guarded("initConfig", nubi::rc::kInternal, [] { return nubi::ServiceContext().status(); });
}

std::string NubiConfig::getUid() {
    return sessionField("getUid", [](const nubi::ClientState& state) { return state.uid(); });
}

std::string NubiConfig::getNickname() {
    return sessionField("getNickname", [](const nubi::ClientState& state) { return state.nickname; });
}

std::string NubiConfig::getValue(const std::string& key, const std::string& defaultValue) {
    return guarded("getValue", defaultValue, [&] {
        nubi::ClientState state;
        if (nubi::readSession(state) != nubi::rc::kOk) return defaultValue;
        auto found = state.values.find(key);
        return found == state.values.end() ? defaultValue : found->second;
    });
}

int NubiConfig::setValue(const std::string& key, const std::string& value) {
    return guarded("setValue", nubi::rc::kInternal, [&] { return nubi::storeSessionValue(key, value); });
}

std::string NubiConfig::GetDayStr() {
    return guarded("GetDayStr", std::string(), [] { return nubi::localDay(nubi::nowSeconds()); });
}
