// Where the module downloads category dictionaries from: the online-service
// library. GrpcWapper uses NubiDictionarySource unless one is plugged into
// GrpcWapper::setDictionarySource() (tests do). Calls come from the
// companion server's process threads, one category-dictionary request at a
// time, with no lock of the command handler held.
#pragma once

#include <string>
#include <vector>

class DictionarySource {
public:
    // The download addresses of the dictionary `id` as the service lists
    // them (one per record). 0, or the library's code.
    virtual int lookup(const std::string& id, std::vector<std::string>& linkUrls) = 0;
    // Replaces `archive` with the bytes at `url`. 0, or the library's code.
    virtual int download(const std::string& url, std::string& archive) = 0;

protected:
    ~DictionarySource() = default;
};
