/*
 * Chains three steps, each needing the one before: look up the id's address, download the archive,
 * unpack its single entry. The first failure ends the chain with its own Outcome. Only the last
 * step touches `content`, and it appends, so a failed fetch leaves `content` as it was.
 */
#include "celldict_fetch.h"

#include <vector>

#include "celldict_path.h"
#include "celldict_zip.h"
#include "vexlelog.h"

namespace celldict {

Outcome Fetch(DictionarySource& source, const std::string& id, std::string& content) {
    if (!IsDictionaryId(id)) {
        VEXLELOG_ERROR("celldict::Fetch | refused id of %zu bytes: not a dictionary id", id.size());
        return Outcome::Failure(-1, "Failed to get url");
    }
    std::vector<std::string> urls;
    const int lookupRc = source.lookup(id, urls);
    // Two records are refused like none: nothing here could tell which address is meant. Code 0
    // with an empty list therefore still fails.
    if (lookupRc != 0 || urls.size() != 1) {
        VEXLELOG_ERROR("celldict::Fetch | id:%s, ret:%d, size:%zu", id.c_str(), lookupRc, urls.size());
        return Outcome::Failure(-1, "Failed to get url");
    }
    std::string archive;
    const int downloadRc = source.download(urls.front(), archive);
    if (downloadRc != 0) {
        VEXLELOG_ERROR("celldict::Fetch | download url:%s, ret:%d", urls.front().c_str(), downloadRc);
        return Outcome::Failure(downloadRc, "Failed to download resource");
    }
    const UnzipError unzipped = zipDecompress(archive, content);
    if (unzipped != UnzipError::None) {
        VEXLELOG_ERROR("celldict::Fetch | id:%s, %zu bytes downloaded: %s", id.c_str(), archive.size(),
                       Describe(unzipped));
        return Outcome::Failure(-1, "Failed to zipDecompress");
    }
    return Outcome();
}

}  // namespace celldict
