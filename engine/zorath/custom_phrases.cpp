/*
 * Keeps phrases in a map from lower-case key to a list sorted by position, and turns that map into
 * UTF-16LE text and back. Loading decodes the bytes, cuts them at line feeds, splits each line
 * into key, position and phrase, and hands these to the same add that single edits use, so both
 * ways obey the same limits. Adding, removing and clearing raise a shared revision number. Key
 * case is folded on adding but not on lookup or removal, so those callers must pass lower-case
 * keys.
 */
#include "custom_phrases.h"

#include <algorithm>
#include <cstdlib>

#include "utf16_text.h"

namespace zorath {
namespace {

constexpr size_t kMaxPhraseUnits = 63;

bool isKeyText(const std::string& key) {
    if (key.empty() || key.size() > 60) return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::u16string decodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd last byte is dropped. The casts to unsigned char stop bytes from 0x80 up from being
    // sign-extended into the other half: the bytes 2D 4E give the unit 0x4E2D.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

// Parses one "key=pos,phrase" line; false when it is not one.
bool parseLine(std::u16string_view line, std::string& key, int& pos, std::u16string& phrase) {
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) return false;
    // The first comma ends the number, so later commas belong to the phrase: "ab=2,x,y" has eq 2
    // and comma 4, which gives position 2 and phrase "x,y". A comma before or right after the
    // equals sign, or one with nothing behind it, makes the line invalid.
    size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos || comma <= eq + 1 || comma + 1 >= line.size()) {
        return false;
    }
    key = utf16ToUtf8(line.substr(0, eq));
    std::string number = utf16ToUtf8(line.substr(eq + 1, comma - eq - 1));
    char* end = nullptr;
    // Reading stops at the first character that is no digit, so "3x" counts as 3. Out-of-range
    // numbers are pulled in, not refused: 0 becomes 1 and 5000 becomes 1000.
    long value = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str()) return false;
    pos = static_cast<int>(std::clamp(value, 1L, 1000L));
    phrase.assign(line.substr(comma + 1));
    return true;
}

}  // namespace

size_t CustomPhrases::loadText(std::string_view bytes) {
    clear();
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        bytes.remove_prefix(2);
    }
    std::u16string text = decodeUtf16Le(bytes);
    size_t count = 0;
    size_t start = 0;
    // When the text ends in a line feed, start equals the size on the last pass. That yields an
    // empty line, which parseLine refuses.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::string key;
        int pos = 1;
        std::u16string phrase;
        if (parseLine(std::u16string_view(text).substr(start, end - start), key, pos, phrase) &&
            add(key, phrase, pos)) {
            ++count;
        }
        start = end + 1;
    }
    return count;
}

std::string CustomPhrases::saveText() const {
    std::u16string text;
    for (const auto& [key, list] : phrases_) {
        for (const CustomPhrase& p : list) {
            text += utf8ToUtf16Lossy(key);
            text += u'=';
            text += utf8ToUtf16Lossy(std::to_string(p.position));
            text += u',';
            text += p.phrase;
            text += u'\n';
        }
    }
    return utf16LeFile(text);
}

bool CustomPhrases::add(const std::string& rawKey, const std::u16string& phrase, int position) {
    std::string key = rawKey;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!isKeyText(key) || phrase.empty() || phrase.size() > kMaxPhraseUnits || !isPlainText(phrase)) {
        return false;
    }
    // This creates the list for a new key, so it must come after the checks; a refused phrase
    // would otherwise leave an empty list behind.
    auto& list = phrases_[key];
    // Adding a phrase the key already has moves it to the new position instead of listing it
    // twice.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CustomPhrase& p) { return p.phrase == phrase; }),
               list.end());
    list.push_back({phrase, std::max(1, position)});
    ++revision_;
    // The sort is stable, so a new phrase goes behind those that share its position.
    std::stable_sort(list.begin(), list.end(), [](const CustomPhrase& a, const CustomPhrase& b) {
        return a.position < b.position;
    });
    return true;
}

bool CustomPhrases::remove(const std::string& key, const std::u16string& phrase) {
    auto it = phrases_.find(key);
    if (it == phrases_.end()) return false;
    auto& list = it->second;
    auto old = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CustomPhrase& p) { return p.phrase == phrase; }),
               list.end());
    bool removed = list.size() != old;
    // An empty list is dropped so that find answers null for the key. The reference is dead after
    // this, which is why the sizes are compared first.
    if (list.empty()) phrases_.erase(it);
    if (removed) ++revision_;
    return removed;
}

// The pointer leads into the map: a later edit can change or free the list, so callers should
// compare revision() before using it again.
const std::vector<CustomPhrase>* CustomPhrases::find(const std::string& keys) const {
    auto it = phrases_.find(keys);
    return it == phrases_.end() ? nullptr : &it->second;
}

size_t CustomPhrases::size() const {
    size_t n = 0;
    for (const auto& entry : phrases_) n += entry.second.size();
    return n;
}

}  // namespace zorath
