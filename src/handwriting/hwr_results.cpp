/*
 * Turns the recogniser's buffer of zero-ended texts into UTF-8 strings, and writes candidates out
 * as one line of JSON. Both steps keep the order they are given and accept having nothing: a null
 * buffer gives an empty list, an empty list gives null.
 */
#include "hwr_results.h"

#include <json/json.h>

#include "GBK_Unicode.h"

namespace hwr {

namespace {

std::string toUtf8(const uint16_t* units, size_t n) {
    std::string out;
    out.reserve(n * 3);
    char bytes[4];
    for (size_t i = 0; i < n; ++i) out.append(bytes, static_cast<size_t>(ucs2utf8(units[i], bytes)));
    return out;
}

}  // namespace

std::vector<std::string> SplitCandidates(const uint16_t* buffer, int64_t count, size_t capacity) {
    std::vector<std::string> candidates;
    if (!buffer || count <= 0) return candidates;
    const size_t units = static_cast<uint64_t>(count) < capacity ? static_cast<size_t>(count) : capacity;
    size_t start = 0;
    // The index runs one past the last unit, so the end of the data closes a text just as a zero
    // does. Units A B 0 C give AB at index 2 and C at index 4; for A B 0 alone, index 3 equals
    // start and the loop stops.
    for (size_t i = 0; i <= units; ++i) {
        if (i < units && buffer[i] != 0) continue;
        if (i == start) break;  // an empty candidate ends the list
        std::string text = toUtf8(buffer + start, i - start);
        if (!text.empty()) candidates.push_back(std::move(text));
        start = i + 1;
    }
    return candidates;
}

std::string ResultsDocument(const std::vector<Candidate>& candidates) {
    if (candidates.empty()) return "null\n";
    Json::Value results(Json::arrayValue);
    for (const Candidate& c : candidates) {
        Json::Value item(Json::objectValue);
        item["pinyin"] = c.pinyin;
        item["word"] = c.word;
        results.append(item);
    }
    Json::Value root(Json::objectValue);
    root["results"] = results;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root) + "\n";
}

}  // namespace hwr
