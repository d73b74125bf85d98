// Getting a category dictionary from the online service for "addRes" with an
// "id": its one download address, the archive, and the dictionary unpacked
// from it. Runs without any lock of the command handler: a slow download
// holds up no other companion request.
#pragma once

#include <string>

#include "dictionarySource.h"

namespace celldict {

// The result of one step of a category-dictionary request: the answer's
// errcode and errstr.
struct Outcome {
    int code = 0;
    std::string text = "success";
    bool ok() const { return code == 0; }
    static Outcome Failure(int code, const char* text) { return Outcome{code, text}; }
};

// Fills `content` with the dictionary `id`. Failures: -1 "Failed to get url"
// (an id that is not digits, a lookup that fails or does not give exactly
// one record), the library's code and "Failed to download resource", -1 and
// "Failed to zipDecompress".
Outcome Fetch(DictionarySource& source, const std::string& id, std::string& content);

}  // namespace celldict
