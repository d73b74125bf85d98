// The service's own catalogue (catalogue/ in the service folder) and the
// queries of the dictionary browser. When the service has no catalogue yet
// it copies the one installed in <prefix>/files/res/nubi-seed/, so a fresh
// user sees the sample dictionaries at once.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "nubi/ZuTypes.h"
#include "service_context.h"

namespace nubi {

// "<install prefix>/files/res/nubi-seed"
std::string installedSeedFolder();

// With the caller's lock held: the catalogue, seeded first when missing. A
// service without catalogue and without seed has an empty one.
int loadServiceCatalogue(const ServiceContext& ctx, Catalogue& out);

int listCategory(const ZuThesaurusRequest& request, ZuThesaurusResponse& response);
int listAreas(ZuAreaThesaurusCtgResponse& response);
int listArea(const ZuAreaThesaurusResRequest& request, ZuThesaurusResponse& response);
int findDictionaries(const std::vector<std::string>& ids, ZuThesaurusResponse& response);

}  // namespace nubi
