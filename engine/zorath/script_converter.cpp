/*
 * Converts text through OpenCC handles kept as untyped pointers, where null means the converter
 * failed to open or was never asked for. Both directions end in convert(), which hands the input
 * back when it has no handle or OpenCC fails, so a caller gets no sign of failure beyond the
 * logged warning.
 */
#include "script_converter.h"

#include <opencc.h>

#include "log.h"

namespace zorath {
namespace {

void* open(const char* config) {
    opencc_t handle = opencc_open(config);
    // OpenCC reports failure as a handle of -1, not null; made null here, it is caught by the
    // plain pointer tests below.
    if (handle == reinterpret_cast<opencc_t>(-1)) {
        logWarning("OpenCC configuration %s cannot be opened: %s", config, opencc_error());
        return nullptr;
    }
    return handle;
}

}  // namespace

ScriptConverter::ScriptConverter() : toSimplified_(open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP)) {}

ScriptConverter::~ScriptConverter() {
    if (toTraditional_) opencc_close(toTraditional_);
    if (toSimplified_) opencc_close(toSimplified_);
}

std::string ScriptConverter::convert(void* handle, const std::string& text) {
    if (!handle || text.empty()) return text;
    char* converted = opencc_convert_utf8(handle, text.c_str(), text.size());
    if (!converted) return text;
    std::string out(converted);
    opencc_convert_utf8_free(converted);
    return out;
}

std::string ScriptConverter::toTraditional(const std::string& text) const {
    // The module never asks for this direction (fcitx converts its output),
    // so its dictionaries (several MiB) are read only when someone does.
    std::call_once(toTraditionalOpened_, [this] { toTraditional_ = open(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD); });
    return convert(toTraditional_, text);
}

std::string ScriptConverter::toSimplified(const std::string& text) const {
    return convert(toSimplified_, text);
}

}  // namespace zorath
