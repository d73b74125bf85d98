/*
 * Reads and writes the dictionary catalogue as JSON and holds the rules its entries must meet.
 * Parsing checks entries one by one: an unusable one is logged and dropped, while the rest are
 * kept. The id, file name, category and area checks are also plain functions without shared state,
 * so code that builds a catalogue can apply the same rules before serializing it.
 */
#include "catalogue.h"

#include <cstring>
#include <utility>

#include "diagnostics.h"
#include "json_text.h"

namespace nubi {

namespace {

struct Named {
    const char* key;
    const char* name;
};

// Keys are matched exactly, and the doubled vowel in "shaanxi" is what separates 陕西 from 山西
// ("shanxi").
const Named kAreas[] = {
    {"anhui", "安徽"},     {"aomen", "澳门"},     {"beijing", "北京"},   {"chongqing", "重庆"},
    {"fujian", "福建"},    {"gansu", "甘肃"},     {"guangdong", "广东"}, {"guangxi", "广西"},
    {"guizhou", "贵州"},   {"hainan", "海南"},    {"hebei", "河北"},     {"heilongjiang", "黑龙江"},
    {"henan", "河南"},     {"hubei", "湖北"},     {"hunan", "湖南"},     {"jiangsu", "江苏"},
    {"jiangxi", "江西"},   {"jilin", "吉林"},     {"liaoning", "辽宁"},  {"neimenggu", "内蒙古"},
    {"ningxia", "宁夏"},   {"qinghai", "青海"},   {"shaanxi", "陕西"},   {"shandong", "山东"},
    {"shanghai", "上海"},  {"shanxi", "山西"},    {"sichuan", "四川"},   {"taiwan", "台湾"},
    {"tianjin", "天津"},   {"xianggang", "香港"}, {"xinjiang", "新疆"},  {"xizang", "西藏"},
    {"yunnan", "云南"},    {"zhejiang", "浙江"},
};

// Sets out only when every check passes; otherwise why holds the first rule that was broken.
bool entryFromJson(const Json::Value& item, CatalogueEntry& out, std::string& why) {
    CatalogueEntry entry;
    entry.id = stringField(item, "id");
    entry.name = stringField(item, "name");
    // A missing category becomes -1, the mark of an area dictionary.
    entry.category = static_cast<int>(intField(item, "category", -1));
    entry.area = stringField(item, "area");
    entry.version = stringField(item, "version", "1");
    entry.wordCount = stringField(item, "wordCount", "0");
    entry.archive = stringField(item, "archive");
    if (!isValidDictionaryId(entry.id)) {
        why = "bad id";
    } else if (entry.name.empty()) {
        why = "no name";
    } else if (!isPlainFileName(entry.archive)) {
        why = "bad archive name";
    } else if ((entry.category >= 0) == !entry.area.empty()) {
        // Reached when both or neither are given. Category 8 with area "beijing" compares true
        // with true, and -1 with an empty area compares false with false; category 8 without an
        // area compares true with false and passes.
        why = "needs either a category or an area";
    } else if (entry.category >= 0 && !categoryName(entry.category)) {
        why = "unknown category";
    } else {
        out = std::move(entry);
        return true;
    }
    return false;
}

}  // namespace

// The pointer refers into the dictionaries vector, so adding an entry can invalidate it.
const CatalogueEntry* Catalogue::find(const std::string& id) const {
    for (const CatalogueEntry& entry : dictionaries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

bool parseCatalogue(std::istream& in, Catalogue& out, std::string& error) {
    Json::Value root;
    if (!parseJson(in, root, error)) return false;
    // isObject() has to be tested first, since looking up a member by name is an error on a JSON
    // array or number.
    if (!root.isObject() || !root["dictionaries"].isArray()) {
        error = "not a catalogue: no dictionaries list";
        return false;
    }
    Catalogue catalogue;
    // A catalogue without an areas member gives a null value, which loops zero times. An area
    // lacking its key or name is dropped without a log line.
    for (const Json::Value& item : root["areas"]) {
        CatalogueArea area{stringField(item, "key"), stringField(item, "name")};
        if (!area.key.empty() && !area.name.empty()) catalogue.areas.push_back(area);
    }
    for (const Json::Value& item : root["dictionaries"]) {
        CatalogueEntry entry;
        std::string why;
        if (!entryFromJson(item, entry, why)) {
            logNote("catalogue entry \"" + stringField(item, "id") + "\" left out: " + why);
        } else if (catalogue.find(entry.id)) {
            logNote("catalogue entry \"" + entry.id + "\" left out: listed twice");
        } else {
            catalogue.dictionaries.push_back(std::move(entry));
        }
    }
    out = std::move(catalogue);
    return true;
}

std::string serializeCatalogue(const Catalogue& catalogue) {
    Json::Value root(Json::objectValue);
    root["format"] = 1;
    Json::Value areas(Json::arrayValue);
    for (const CatalogueArea& area : catalogue.areas) {
        Json::Value item(Json::objectValue);
        item["key"] = area.key;
        item["name"] = area.name;
        areas.append(item);
    }
    root["areas"] = areas;
    Json::Value dictionaries(Json::arrayValue);
    for (const CatalogueEntry& entry : catalogue.dictionaries) {
        Json::Value item(Json::objectValue);
        item["id"] = entry.id;
        item["name"] = entry.name;
        // Category and area are written only when set. An area dictionary therefore has no
        // category member and gets -1 back on parsing, which the either-or check needs.
        if (entry.category >= 0) item["category"] = entry.category;
        if (!entry.area.empty()) item["area"] = entry.area;
        item["version"] = entry.version;
        item["wordCount"] = entry.wordCount;
        item["archive"] = entry.archive;
        dictionaries.append(item);
    }
    root["dictionaries"] = dictionaries;
    return toJsonDocument(root);
}

bool isValidDictionaryId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // Spelled out as ASCII ranges, so the result does not depend on the locale as isalnum()
        // would. Dots and slashes are refused, so an id cannot lead to another folder when it
        // becomes a file name.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    // The bytes must be unsigned: where char is signed, the UTF-8 bytes of a Chinese name would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : name) {
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Serves as the validity test for category ids as well as the name lookup, so an id added here is
// also accepted by the parser.
const char* categoryName(int id) {
    switch (id) {
    case 1: return "医军农林";
    case 2: return "经济法学";
    case 3: return "人文社科";
    case 4: return "理工学科";
    case 5: return "体育竞技";
    case 6: return "电子游戏";
    case 7: return "影视娱乐";
    case 8: return "生活宝库";
    case 9: return "方言专区";
    case 11: return "艺术曲艺";
    case 12: return "推荐";
    default: return nullptr;
    }
}

const char* areaName(const std::string& key) {
    for (const Named& area : kAreas) {
        if (key == area.key) return area.name;
    }
    return nullptr;
}

}  // namespace nubi
