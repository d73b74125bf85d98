/*
 * Passes both calls to the library. lookup() appends the addresses of whatever records came back,
 * even with a non-zero code, so the code must be checked first.
 */
#include "nubiDictionarySource.h"

#include <nubi/NubiApi.h>

int NubiDictionarySource::lookup(const std::string& id, std::vector<std::string>& linkUrls) {
    ZuThesaurusResponse response;
    const int rc = NubiApi::getThesaurusRes(std::vector<std::string>{id}, response);
    for (const ZuThesaurusResInfo& record : response.resVec) linkUrls.push_back(record.linkUrl);
    return rc;
}

int NubiDictionarySource::download(const std::string& url, std::string& archive) {
    return NubiApi::downloadResourceByUrl(url, archive);
}
