// Records exchanged with the online service: dictionary lists and the kinds
// of account data. Plain aggregates of UTF-8 strings, so callers can brace-
// initialise them (e.g. ZuThesaurusRequest{"0", "1000", 12}).
#pragma once

#include <string>
#include <vector>

// Kinds of user data an account can back up and restore; the value is the
// wire number the settings program passes.
enum ZuAccountResourceType {
    ZU_ACCOUNT_RES_USERDICT = 2,    // learned words, userdict.bin
    ZU_ACCOUNT_RES_USERCUSTOM = 4,  // custom phrases, usercustom.bin
    ZU_ACCOUNT_RES_IMECONFIG = 18,  // settings, inputmethod.ini
};

// Why a verification code is requested.
enum ZuAccountFlowNotype {
    ZU_ACCOUNT_FLOW_REGISTER = 0,
    ZU_ACCOUNT_FLOW_RECOVER = 1,
};

// One page of a category's dictionaries: pageIndex counts pages from "0",
// pageSize is the number of dictionaries per page (both decimal texts).
struct ZuThesaurusRequest {
    std::string pageIndex;
    std::string pageSize;
    int categoryId = 0;
};

// The dictionaries of one area (province) of the geography category.
struct ZuAreaThesaurusResRequest {
    std::string areaKey;
};

// One downloadable dictionary. linkUrl ("local:<id>") is what
// NubiApi::downloadResourceByUrl takes; backupLinkUrl is the archive's plain
// file name, which it takes as well.
struct ZuThesaurusResInfo {
    std::string id;
    std::string name;
    std::string version;
    std::string wordCount;
    std::string linkUrl;
    std::string backupLinkUrl;
};

struct ZuThesaurusResponse {
    int isEnd = 1;  // 1 when no page follows this one
    std::vector<ZuThesaurusResInfo> resVec;
};

// One area of the geography category.
struct ZuAreaThesaurusCtgInfo {
    std::string name;     // display text, e.g. "北京"
    std::string areaKey;  // key for ZuAreaThesaurusResRequest, e.g. "beijing"
    int resCount = 0;     // number of dictionaries of the area
};

struct ZuAreaThesaurusCtgResponse {
    std::vector<ZuAreaThesaurusCtgInfo> ctgVec;
};
