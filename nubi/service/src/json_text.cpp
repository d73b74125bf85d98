/*
 * Moves JSON between text, jsoncpp values and files. All parsing ends in parseJson, which leaves
 * `out` unchanged on failure; loadJsonFile puts file reading before it, and saveJsonFile sends
 * toJsonDocument's text to the atomic writer.
 */
#include "json_text.h"

#include <memory>
#include <sstream>

namespace nubi {

namespace {
std::string writeWith(const Json::Value& value, const char* indentation) {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes jsoncpp leave out line breaks, which toJsonLine depends on.
    builder["indentation"] = indentation;
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}
}  // namespace

bool parseJson(std::istream& in, Json::Value& out, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text after the first value is an error, so a file holding two joined documents is refused
    // instead of half read.
    builder["failIfExtra"] = true;
    Json::Value value;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &value, &errors)) {
        error = "invalid JSON: " + errors;
        return false;
    }
    out.swap(value);
    return true;
}

bool parseJsonText(const std::string& text, Json::Value& out, std::string& error) {
    std::istringstream in(text);
    return parseJson(in, out, error);
}

std::string toJsonLine(const Json::Value& value) { return writeWith(value, ""); }

std::string toJsonDocument(const Json::Value& value) { return writeWith(value, "  ") + "\n"; }

ReadStatus loadJsonFile(const std::string& path, Json::Value& out, std::string& error) {
    std::string text;
    ReadStatus status = readWholeFile(path, text, error);
    // Missing is passed on as it is, so callers can tell an absent file from a damaged one.
    if (status != ReadStatus::Ok) return status;
    if (!parseJsonText(text, out, error)) {
        error = path + ": " + error;
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

bool saveJsonFile(const std::string& path, const Json::Value& value, std::string& error) {
    return writeFileAtomically(path, toJsonDocument(value), 0600, error);
}

std::string stringField(const Json::Value& object, const char* name, const std::string& fallback) {
    // jsoncpp does not allow lookup by name on arrays or scalars, hence this test. Through the
    // const reference a missing member reads as null and is not inserted.
    if (!object.isObject()) return fallback;
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : fallback;
}

int64_t intField(const Json::Value& object, const char* name, int64_t fallback) {
    if (!object.isObject()) return fallback;
    const Json::Value& v = object[name];
    return v.isIntegral() ? v.asInt64() : fallback;
}

}  // namespace nubi
