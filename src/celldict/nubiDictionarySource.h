// Category dictionaries from the online-service library (libnubi.so).
#pragma once

#include "dictionarySource.h"

// Holds nothing of its own: any number may be made.
class NubiDictionarySource : public DictionarySource {
public:
    int lookup(const std::string& id, std::vector<std::string>& linkUrls) override;
    int download(const std::string& url, std::string& archive) override;
};
