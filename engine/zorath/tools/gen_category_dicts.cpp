// Build-time generator of the sample category dictionaries: topic words
// picked from the system pinyin dictionary by the characters they end in or
// contain, ranked by the language model, written in the category-dictionary
// format of category_dict.h.
#include <libime/core/datrie.h>
#include <libime/core/languagemodel.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

// A word joins a category when it matches either list and has at least minChars characters. The
// categories are tested independently, so one word can land in several.
struct Category {
    const char* id;
    const char* name;
    std::vector<std::string> contains;  // any of these inside the word
    std::vector<std::string> endings;   // or any of these at its end
    size_t minChars;                    // shorter words are too often generic
};

const Category kCategories[] = {
    {"computing", "计算机",
     {"电脑", "软件", "硬件", "程序", "网络", "数据", "算法", "编程", "计算", "服务器", "操作系统",
      "代码", "内存", "芯片", "浏览器", "编译", "接口", "协议", "网页", "存储", "处理器"},
     {},
     2},
    {"food", "美食",
     {"火锅", "豆腐", "饺子", "包子", "点心", "面条", "拉面", "米线"},
     {"菜", "饭", "汤", "肉", "茶", "酒", "糕", "饼", "粥", "虾"},
     2},
    {"geography", "地理",
     {"海峡", "平原", "高原", "盆地", "沙漠", "半岛"},
     {"省", "市", "县", "山", "河", "湖", "岛", "江", "州"},
     3},
};

// Applied after the sort, so the words dropped are the ones with the lowest scores.
constexpr size_t kMaxWords = 1500;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "电脑", six bytes long,
// gives 2.
size_t utf8Chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The strict size comparison keeps out a word that is nothing but the ending: "火山" ends in "山",
// but "山" alone does not match.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_category_dicts <sc.dict> <output folder>\n";
        return 2;
    }
    libime::PinyinDictionary dict;
    dict.load(libime::PinyinDictionary::SystemDict, argv[1], libime::PinyinDictFormat::Binary);
    libime::LanguageModel model(
        libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN"));

    struct Word {
        std::string text, pinyin;
        float score;
    };
    // Both vectors run parallel to kCategories and are indexed by the same c.
    std::vector<std::vector<Word>> picked(std::size(kCategories));
    std::vector<std::set<std::string>> seen(std::size(kCategories));
    const auto* trie = dict.trie(libime::PinyinDictionary::SystemDict);
    std::string key;
    trie->foreach([&](float, size_t len, uint64_t pos) {
        // Rebuilds the whole key from its length and trie position into one string reused for each
        // entry.
        trie->suffix(key, len, pos);
        auto sep = key.find('!');
        if (sep == std::string::npos) return true;
        std::string text = key.substr(sep + 1);
        size_t chars = utf8Chars(text);
        // The encoded pinyin before the '!' takes two bytes a syllable, so this keeps words with
        // one syllable per character: three characters need sep == 6. Anything else could not be
        // paired with its reading.
        if (chars < 2 || chars > 6 || chars * 2 != sep) return true;
        for (size_t c = 0; c < std::size(kCategories); ++c) {
            const Category& cat = kCategories[c];
            bool match = std::any_of(cat.contains.begin(), cat.contains.end(),
                                     [&](const std::string& s) { return text.find(s) != std::string::npos; }) ||
                         std::any_of(cat.endings.begin(), cat.endings.end(),
                                     [&](const std::string& s) { return endsWith(text, s); });
            // The insert comes last so that only accepted words are recorded. A text met again
            // under another reading is skipped, which leaves the first reading the trie yields.
            if (!match || chars < cat.minChars || !seen[c].insert(text).second) continue;
            picked[c].push_back({text, libime::PinyinEncoder::decodeFullPinyin(key.substr(0, sep)),
                                 model.singleWordScore(text)});
        }
        // Returning true keeps the walk going; false would end it at this entry.
        return true;
    });
    for (size_t c = 0; c < std::size(kCategories); ++c) {
        auto& words = picked[c];
        // Stable, so words with equal scores stay in trie order and the output is repeatable.
        std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.score > b.score; });
        if (words.size() > kMaxWords) words.resize(kMaxWords);
        std::string path = std::string(argv[2]) + "/" + kCategories[c].id + ".txt";
        std::ofstream out(path, std::ios::trunc);
        out << "# zorath category dictionary\n# id: " << kCategories[c].id << "\n# name: " << kCategories[c].name
            << "\n# words: " << words.size() << "\n";
        // Weights restate the rank, not the model's score: with 1500 words the first gets 1500 and
        // the last 1.
        int weight = static_cast<int>(words.size());
        for (const Word& w : words) out << w.text << ' ' << w.pinyin << ' ' << weight-- << '\n';
        // A failed open also shows up here, since the stream stays in its failed state. Files of
        // earlier categories remain written.
        if (!out.flush()) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
