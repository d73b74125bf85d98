/*
 * Builds the JSON text of the frames that open a session and carry its audio. Session parameters
 * arrive as free text, are read first as a JSON object and then as a pair list, and are laid over
 * a set of defaults. The resulting object goes into the first frame, while later frames hold only
 * audio and a status. The functions share no state.
 */
#include "iatFrames.h"

#include <cctype>
#include <memory>

#include "Base64.h"
#include "text_toolkit.h"

namespace {

std::string trimmed(const std::string& s) { return textkit::trimmed(s, textkit::kCSpaces); }

bool isInteger(const std::string& s) {
    // Nine digits at most, so std::stoi cannot overflow: 999999999 still fits a 32-bit int. A sign
    // is no digit, so "-5" stays a string.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool parseJsonObject(const std::string& text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), out, &errors) && out->isObject();
}

// "a = b, c=1" -> {"a": "b", "c": 1}; false when a non-empty piece has no "=".
bool parsePairs(const std::string& text, Json::Value* out) {
    bool any = false;
    size_t start = 0;
    // The bound includes text.size() so that an empty piece after a trailing comma is visited and
    // skipped. For "a=1" the comma is taken as 3, start becomes 4 and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        // Only the first "=" splits, so "k=a=b" gives the value "a=b".
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = trimmed(piece.substr(0, eq));
        const std::string value = trimmed(piece.substr(eq + 1));
        if (key.empty()) return false;
        if (isInteger(value))
            (*out)[key] = std::stoi(value);
        else
            (*out)[key] = value;
        any = true;
    }
    // Empty text or bare commas hold no pair and count as not parsed.
    return any;
}

std::string base64Of(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<unsigned int>(bytes.size()));
}

}  // namespace

std::string iatStyledJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    return Json::writeString(builder, value);
}

Json::Value iatBusinessParams(const std::string& params, bool* parsed) {
    Json::Value business(Json::objectValue);
    business["language"] = "zh_cn";
    business["domain"] = "iat";
    business["accent"] = "mandarin";
    business["dwa"] = "wpgs";
    business["vad_eos"] = 1800;

    Json::Value given(Json::objectValue);
    bool ok = parseJsonObject(params, &given);
    if (!ok) {
        // The failed JSON attempt may have left an array, a number or part of an object here, so
        // the pair parser starts from a fresh object.
        given = Json::Value(Json::objectValue);
        ok = parsePairs(params, &given);
    }
    if (parsed) *parsed = ok;
    // Given keys win and new ones are added: "vad_eos=3000, x=y" changes vad_eos to the number
    // 3000, adds x and keeps the other four defaults.
    if (ok)
        for (const std::string& key : given.getMemberNames()) business[key] = given[key];
    return business;
}

std::string iatFirstFrame(const std::string& appid, const Json::Value& business) {
    Json::Value frame;
    frame["common"]["app_id"] = appid;
    frame["business"] = business;
    Json::Value& data = frame["data"];
    data["status"] = 0;
    data["format"] = "audio/L16;rate=16000";
    // Two bytes make one 16-bit sample of silence.
    data["audio"] = base64Of(std::string(2, '\0'));
    data["encoding"] = "raw";
    return iatStyledJson(frame);
}

std::string iatAudioFrame(int status, const std::string& audio) {
    Json::Value frame;
    Json::Value& data = frame["data"];
    data["status"] = status;
    data["format"] = "audio/L16;rate=16000";
    // The last frame comes here with no audio and still carries the "audio" key, as an empty
    // string.
    data["audio"] = audio.empty() ? std::string() : base64Of(audio);
    data["encoding"] = "raw";
    return iatStyledJson(frame);
}
