// Category dictionaries from the online-service library (libnubi.so).
#pragma once

#include "dictionarySource.h"

class NubiDictionarySource : public DictionarySource {
public:
    static NubiDictionarySource* shared();

    int lookup(const std::string& id, std::vector<std::string>& linkUrls) override;
    int download(const std::string& url, std::string& archive) override;
};
