#include "word_to_pinyin.h"

#include <libime/core/datrie.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "utf16_text.h"

namespace zorath {
namespace {
constexpr char kPinyinHanziSeparator = '!';  // how the dictionary joins its keys
constexpr size_t kMaxWordChars = 8;
}  // namespace

WordToPinyin::WordToPinyin(const libime::PinyinDictionary& dict) {
    std::unordered_map<std::string, std::string> words;
    // Per character: how often each reading occurs across all words.
    std::unordered_map<std::string, std::map<std::string, int>> charReadings;
    const auto* trie = dict.trie(libime::PinyinDictionary::SystemDict);
    std::string key;
    trie->foreach([&](float, size_t len, uint64_t pos) {
        trie->suffix(key, len, pos);
        auto sep = key.find(kPinyinHanziSeparator);
        if (sep == std::string::npos) return true;
        std::string encoded = key.substr(0, sep);
        std::string hanzi = key.substr(sep + 1);
        auto chars = splitUtf8Chars(hanzi);
        if (chars.empty() || chars.size() * 2 != encoded.size()) return true;
        for (size_t i = 0; i < chars.size(); ++i) charReadings[chars[i]][encoded.substr(2 * i, 2)]++;
        if (chars.size() > 1 && chars.size() <= kMaxWordChars) words.emplace(hanzi, encoded);
        return true;
    });
    for (const auto& [ch, readings] : charReadings) {
        auto best = std::max_element(readings.begin(), readings.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        words[ch] = best->first;
    }
    entries_.reserve(words.size());
    for (const auto& [word, encoded] : words) {
        entries_.push_back(word + '\0' + encoded);
        longestWordBytes_ = std::max(longestWordBytes_, word.size());
    }
    std::sort(entries_.begin(), entries_.end());
}

const std::string* WordToPinyin::find(std::string_view word) const {
    std::string probe(word);
    probe.push_back('\0');
    auto it = std::lower_bound(entries_.begin(), entries_.end(), probe);
    if (it == entries_.end() || it->compare(0, probe.size(), probe) != 0) return nullptr;
    return &*it;
}

bool WordToPinyin::encoded(std::string_view text, std::string& encodedPinyin) const {
    auto chars = splitUtf8Chars(text);
    if (chars.empty()) return false;
    std::string out;
    size_t i = 0;
    while (i < chars.size()) {
        bool matched = false;
        for (size_t n = std::min(kMaxWordChars, chars.size() - i); n >= 1; --n) {
            std::string word;
            for (size_t k = 0; k < n; ++k) word += chars[i + k];
            if (word.size() > longestWordBytes_) continue;
            if (const std::string* entry = find(word)) {
                out += entry->substr(word.size() + 1);
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    encodedPinyin = out;
    return true;
}

bool WordToPinyin::spelled(std::string_view text, std::string& pinyin) const {
    std::string enc;
    if (!encoded(text, enc)) return false;
    pinyin = libime::PinyinEncoder::decodeFullPinyin(enc);
    return true;
}

}  // namespace zorath
