// The shared pinyin decoder: system and user dictionaries, category
// dictionaries, the language model with the user's history, and the
// follow-up word predictor. One per engine; every instance decodes through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "leftovers.h"
#include "pinyin_options.h"
#include "pinyin_words.h"
#include "ranking_decoder.h"
#include "user_model.h"

namespace libime {
class PinyinIME;
class PinyinDictionary;
class Prediction;
}  // namespace libime

namespace zorath {

struct WordEntry {
    std::string text;      // UTF-8
    std::string pinyin;    // full pinyin, syllables separated by "'"
};

class PinyinBackend {
public:
    // Maps the system words from `systemWordsFile` (pinyin_words.h) or,
    // where that cannot be used, loads libime's system dictionary; loads the
    // language model and prediction data from the Debian packages. Throws
    // std::runtime_error when they are missing.
    explicit PinyinBackend(const std::string& systemWordsFile);
    ~PinyinBackend();

    libime::PinyinIME& ime() { return *ime_; }
    libime::PinyinDictionary& dict();
    // The system dictionary's words, mapped or loaded.
    const PinyinWords& systemWords() const;
    UserModel& model();
    libime::Prediction& prediction() { return *prediction_; }
    RankingDecoder& decoder() { return *decoder_; }
    // What the instances' compositions left behind, to be freed later.
    Leftovers& leftovers() { return leftovers_; }

    // Puts the decoder into these options unless it already is. What every
    // instance decoded under other options is stale after a switch, so each
    // composer compares revision() with the revision it last decoded under
    // and decodes its keys again when they differ.
    void apply(const PinyinOptions& options);
    uint64_t revision() const { return revision_; }

    // User dictionary and history.
    std::string saveUserData(bool dictionary) const;  // binary blob of one part
    void loadUserData(const std::string& dictBlob, const std::string& historyBlob);
    void clearUserData();
    // Learns one word: its reading (encoded pinyin, may be empty) and text.
    void learn(const std::string& text, const std::string& encodedPinyin);

    // Category dictionaries occupy decoder slots of their own.
    // Returns false when the words could not be added.
    bool addCategory(const std::string& name, const std::vector<WordEntry>& words);
    bool removeCategory(const std::string& name);  // false when not loaded
    // Whether a loaded category dictionary holds a word with this text.
    bool isCategoryWord(const std::string& text) const;
    // The word learned last for this encoded reading ("" when none).
    const std::string& latestChoice(const std::string& encodedPinyin) const;
    void forgetChoice(const std::string& text);  // a word the user removed

private:
    // First, so it is destroyed after everything that hands it something.
    Leftovers leftovers_;
    std::unique_ptr<libime::PinyinIME> ime_;
    UserModel* model_;  // owned by ime_
    std::unique_ptr<libime::Prediction> prediction_;
    std::unique_ptr<RankingDecoder> decoder_;
    bool applied_ = false;
    PinyinOptions current_;
    uint64_t revision_ = 0;  // option switches so far
    // Slot i+2 holds category i: its name ("" when free) and its words' texts.
    struct CategorySlot {
        std::string name;
        std::unordered_set<std::string> texts;
    };
    std::vector<CategorySlot> categorySlots_;
    // The model's history counts how often a word was used, so a word used
    // once more than another keeps its place however recently the other was
    // chosen. The latest choice per reading puts the other one first.
    std::unordered_map<std::string, std::string> latestChoice_;
};

}  // namespace zorath
