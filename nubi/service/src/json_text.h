// JSON in and out of the service's files: parsed from streams, written as
// one compact line (log records) or an indented document (state files).
#pragma once

#include <json/json.h>

#include <istream>
#include <string>

#include "store_files.h"

namespace nubi {

bool parseJson(std::istream& in, Json::Value& out, std::string& error);
bool parseJsonText(const std::string& text, Json::Value& out, std::string& error);

// One line, no trailing newline; non-ASCII stays UTF-8.
std::string toJsonLine(const Json::Value& value);
std::string toJsonDocument(const Json::Value& value);

// Reads and parses a JSON file; a file that is not JSON is Failed.
ReadStatus loadJsonFile(const std::string& path, Json::Value& out, std::string& error);
// Writes the document atomically with mode 0600.
bool saveJsonFile(const std::string& path, const Json::Value& value, std::string& error);

// Typed field reads that fall back to a default when the field is missing or
// has another type, so a hand-edited file never throws.
std::string stringField(const Json::Value& object, const char* name, const std::string& fallback = "");
int64_t intField(const Json::Value& object, const char* name, int64_t fallback = 0);

}  // namespace nubi
