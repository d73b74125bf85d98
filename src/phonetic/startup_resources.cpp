/*
 * Builds the list of resource files the engine is given at start. The two-argument
 * StartupResources turns a fixed table into entries, taking the shipped or the user folder by a
 * flag, and then adds what listDir finds in the category folder. Only paths are gathered: the
 * table's files are not checked for existence.
 */
#include "startup_resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "atomic_file.h"
#include "wenlora_paths.h"

std::vector<ZorResource> StartupResources(const std::string& systemDir, const std::string& userDir) {
    struct Fixed {
        const char* name;
        int id;
        bool inUserDir;
        const char* file;
    };
    static const Fixed kFixed[] = {
        {"SYMBOL_MAP", RESID_SYMBOL_MAP, false, "pinyin.sym"},
        {"SYLLABLE_TABLE", RESID_SYLLABLE_TABLE, false, "pinyin.map"},
        {"SEQUENCE_CORRECT", RESID_SEQUENCE_CORRECT, false, "pinyin.map.cor"},
        {"MAIN_DICT", RESID_MAIN_DICT, false, "ime.lit"},
        {"ENG_DICT", RESID_ENG_DICT, false, "english.lit"},
        {"NONCOMMON_DICT", RESID_NONCOMMON_DICT, false, "ime.non-common.lit"},
        {"USER_DICT", RESID_USER_DICT, true, "userdict.bin"},
        {"USER_CUSTOM", RESID_CUSTOM, true, "usercustom.bin"},
        {"TRAD_SIMPLE", RESID_TRAD_SIMPLE, false, "simple_trad.lit"},
        {"UNI_PINYIN", RESID_UNI_PINYIN, false, "error_syllable.lit"},
        {"POEM_DICT", RESID_POEM_DICT, false, "poem.lit"},
        {"STROKE", RESID_STROKE, false, "stroke.map"},
    };
    std::vector<ZorResource> list;
    for (const Fixed& f : kFixed) {
        list.push_back({f.name, (f.inUserDir ? userDir : systemDir) + "/" + f.file, f.id});
    }
    std::vector<std::string> dicts;
    // A folder that cannot be opened leaves `dicts` empty, so the list then ends with the fixed
    // entries.
    listDir(userDir + "/celldcits", dicts);
    // The path serves as the name too: UnloadThesaurusResource finds a dictionary by comparing its
    // name with the path, and distinct names keep one category dictionary from replacing another
    // in the loaded list.
    for (const std::string& path : dicts) list.push_back({path, path, RESID_CLASS_DICT});
    return list;
}

std::vector<ZorResource> StartupResources() {
    return StartupResources(wenlora::paths::resourceDir() + "/ime", wenlora::paths::configDir());
}

int listDir(const std::string& base, std::vector<std::string>& files) {
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return -1;
    std::vector<std::string> found;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // A write in progress (or one killed half-way) is no dictionary.
        if (name == "." || name == ".." || sp::is_atomic_write_temporary(name)) continue;
        std::string path = base + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order. Only the new paths are sorted; what `files` already held stays in
    // front.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return 0;
}
