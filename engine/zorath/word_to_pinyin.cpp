#include "word_to_pinyin.h"

#include <libime/core/datrie.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <algorithm>
#include <unordered_map>

#include "utf16_text.h"

namespace zorath {
namespace {
constexpr char kPinyinHanziSeparator = '!';  // how the dictionary joins its keys
constexpr size_t kMaxWordChars = 8;
}  // namespace

namespace {

// A character (at most 4 UTF-8 bytes) packed into an integer key.
uint32_t charKey(std::string_view ch) {
    uint32_t key = 0;
    for (unsigned char c : ch) key = (key << 8) | c;
    return key;
}

std::string charFromKey(uint32_t key) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (char c = static_cast<char>((key >> shift) & 0xFF)) out.push_back(c);
    }
    return out;
}

}  // namespace

WordToPinyin::WordToPinyin(const libime::PinyinDictionary& dict) {
    // Per character and reading: how many dictionary words use it.
    std::unordered_map<uint64_t, int> readingUse;
    const auto* trie = dict.trie(libime::PinyinDictionary::SystemDict);
    std::string key;
    trie->foreach([&](float, size_t len, uint64_t pos) {
        trie->suffix(key, len, pos);
        auto sep = key.find(kPinyinHanziSeparator);
        if (sep == std::string::npos || sep % 2 != 0) return true;
        std::string_view encoded(key.data(), sep);
        std::string_view hanzi(key.data() + sep + 1, key.size() - sep - 1);
        size_t chars = 0;
        for (size_t i = 0; i < hanzi.size() && chars * 2 < encoded.size();) {
            size_t n = 1;
            while (i + n < hanzi.size() && (static_cast<unsigned char>(hanzi[i + n]) & 0xC0) == 0x80) ++n;
            if (n > 4) return true;
            uint64_t reading = (static_cast<uint64_t>(static_cast<unsigned char>(encoded[2 * chars])) << 8) |
                               static_cast<unsigned char>(encoded[2 * chars + 1]);
            readingUse[(static_cast<uint64_t>(charKey(hanzi.substr(i, n))) << 16) | reading]++;
            i += n;
            ++chars;
        }
        if (chars * 2 != encoded.size()) return true;
        if (chars > 1 && chars <= kMaxWordChars) {
            std::string entry(hanzi);
            entry.push_back('\0');
            entry.append(encoded);
            entries_.push_back(std::move(entry));
        }
        return true;
    });
    std::unordered_map<uint32_t, std::pair<uint16_t, int>> best;
    for (const auto& [packed, uses] : readingUse) {
        auto& b = best[static_cast<uint32_t>(packed >> 16)];
        if (uses > b.second) b = {static_cast<uint16_t>(packed & 0xFFFF), uses};
    }
    for (const auto& [ch, reading] : best) {
        std::string entry = charFromKey(ch);
        entry.push_back('\0');
        entry.push_back(static_cast<char>(reading.first >> 8));
        entry.push_back(static_cast<char>(reading.first & 0xFF));
        entries_.push_back(std::move(entry));
    }
    std::sort(entries_.begin(), entries_.end());
    // A word listed with several readings keeps the first (same word, same prefix).
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const std::string& a, const std::string& b) {
                                   return a.compare(0, a.find('\0') + 1, b, 0, b.find('\0') + 1) == 0;
                               }),
                   entries_.end());
    for (const std::string& e : entries_) longestWordBytes_ = std::max(longestWordBytes_, e.find('\0'));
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
