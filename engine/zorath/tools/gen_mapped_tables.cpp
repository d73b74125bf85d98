// Build-time generator of the tables the engine maps at run time
// (section_file.h): the five-stroke tables, pure and mixed with pinyin, from
// the backend's table dictionaries, and the word-to-pinyin index and the
// syllable table of the system dictionary. Made once here, they spare every
// start of the engine the reading, counting and sorting, and are ready for
// the first key.
//
//   gen_mapped_tables <libime data folder> <output folder>
#include <libime/core/languagemodel.h>
#include <libime/pinyin/pinyindictionary.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "five_stroke_tables.h"
#include "pinyin_words.h"
#include "word_to_pinyin.h"

namespace {

bool writeImage(const std::string& output, const std::function<std::string()>& image) {
    std::string bytes;
    try {
        bytes = image();
    } catch (const std::exception& e) {
        std::cerr << output << ": " << e.what() << "\n";
        return false;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::cerr << "cannot write " << output << "\n";
        return false;
    }
    std::cout << output << ": " << bytes.size() << " bytes\n";
    return true;
}

std::function<std::string()> fiveStroke(const std::string& dictionary, bool withPinyin) {
    return [dictionary, withPinyin] {
        return zorath::fiveStrokeTableImage(*zorath::loadFiveStrokeTable(dictionary, withPinyin));
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_mapped_tables <libime data folder> <output folder>\n";
        return 2;
    }
    const std::string data = argv[1], folder = argv[2] + std::string("/");
    using zorath::FiveStrokeStyle;
    bool ok = writeImage(folder + zorath::fiveStrokeTableFile(FiveStrokeStyle::Pure),
                         fiveStroke(data + "/wbx.main.dict", false));
    ok = writeImage(folder + zorath::fiveStrokeTableFile(FiveStrokeStyle::WithPinyin),
                    fiveStroke(data + "/wbpy.main.dict", true)) &&
         ok;
    libime::PinyinDictionary dict;
    dict.load(libime::PinyinDictionary::SystemDict, (data + "/sc.dict").c_str(), libime::PinyinDictFormat::Binary);
    const auto systemWords = zorath::pinyinWordsOfTrie(dict, libime::PinyinDictionary::SystemDict);
    ok = writeImage(folder + zorath::kWordReadingsFile,
                    [&systemWords] { return zorath::WordToPinyin(*systemWords).image(); }) &&
         ok;
    ok = writeImage(folder + zorath::kPinyinWordsFile,
                    [&systemWords] {
                        auto file =
                            libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN");
                        if (!file) throw std::runtime_error("no zh_CN language model");
                        return zorath::pinyinWordsImage(*systemWords, libime::LanguageModel(file));
                    }) &&
         ok;
    return ok ? 0 : 1;
}
