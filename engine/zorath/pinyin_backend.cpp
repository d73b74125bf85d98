#include "pinyin_backend.h"

#include <libime/core/historybigram.h>
#include <libime/core/languagemodel.h>
#include <libime/core/prediction.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>
#include <libime/pinyin/shuangpinprofile.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "log.h"
#include "pinyin_matcher.h"
#include "shuangpin_plans.h"

#ifndef ZORATH_LIBIME_DATADIR
#define ZORATH_LIBIME_DATADIR "/usr/share/libime"
#endif

namespace zorath {
namespace {
constexpr size_t kFirstCategorySlot = 2;  // 0 system, 1 user
// Decoder tuning, measured with the benchmark on everyday sentences: 20
// segments per frame keep the same top-1 accuracy as the decoder's default of
// 40 at about half the time per key. Of the two best sentences the one the
// model scores better along its own words goes first (see PinyinDecoding):
// on the development sentences 78 right instead of 75; more sentences gave
// one or two more at up to twice the time per key.
constexpr size_t kNBest = 2;
constexpr size_t kFrameSize = 20;
// The language model scores the unknown words of a category dictionary all
// alike, so words of one reading would come in the decoder's own order. Each
// later word of a reading (the parser orders them by weight) scores this much
// less: enough to order them, far too little to change any other ranking.
constexpr float kCategoryReadingStep = 1e-3F;
}  // namespace

PinyinBackend::PinyinBackend(const std::string& systemWordsFile) {
    std::string why;
    auto systemWords = mapPinyinWords(systemWordsFile, why);
    const bool mapped = systemWords != nullptr;
    auto dict = std::make_unique<PinyinWordsDictionary>(std::move(systemWords));
    if (!mapped) {
        logError("system words not installed or damaged (%s): reading libime's dictionary", why.c_str());
        dict->load(libime::PinyinDictionary::SystemDict, ZORATH_LIBIME_DATADIR "/sc.dict",
                   libime::PinyinDictFormat::Binary);
    }
    auto lmFile =
        libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN");
    if (!lmFile) throw std::runtime_error("no zh_CN language model");
    auto model = std::make_unique<UserModel>(lmFile);
    model_ = model.get();
    dict->useModel(*model);
    ime_ = std::make_unique<libime::PinyinIME>(std::move(dict), std::move(model));
    ime_->setNBest(kNBest);
    ime_->setFrameSize(kFrameSize);
    decoder_ = std::make_unique<RankingDecoder>(ime_->dict(), ime_->model());
    prediction_ = std::make_unique<libime::Prediction>();
    prediction_->setUserLanguageModel(ime_->model());
    apply(PinyinOptions{});
}

PinyinBackend::~PinyinBackend() = default;

libime::PinyinDictionary& PinyinBackend::dict() { return *ime_->dict(); }
const PinyinWords& PinyinBackend::systemWords() const {
    return static_cast<const PinyinWordsDictionary&>(*ime_->dict()).systemWords();
}
UserModel& PinyinBackend::model() { return *model_; }

void PinyinBackend::apply(const PinyinOptions& options) {
    if (applied_ && options == current_) return;
    ime_->setFuzzyFlags(libime::PinyinFuzzyFlags(
        static_cast<libime::PinyinFuzzyFlag>(decoderFuzzyFlags(options))));
    if (options.doublePinyin && (!applied_ || !current_.doublePinyin || current_.plan != options.plan)) {
        ime_->setShuangpinProfile(shuangpinProfile(options.plan));
    }
    current_ = options;
    applied_ = true;
    ++revision_;
}

std::string PinyinBackend::saveUserData(bool dictionary) const {
    std::ostringstream out;
    if (dictionary) {
        ime_->dict()->save(libime::PinyinDictionary::UserDict, out, libime::PinyinDictFormat::Binary);
    } else {
        model_->save(out);
    }
    return out.str();
}

void PinyinBackend::loadUserData(const std::string& dictBlob, const std::string& historyBlob) {
    clearUserData();
    if (!dictBlob.empty()) {
        std::istringstream in(dictBlob);
        dict().load(libime::PinyinDictionary::UserDict, in, libime::PinyinDictFormat::Binary);
    }
    if (!historyBlob.empty()) {
        std::istringstream in(historyBlob);
        model().load(in);
    }
}

void PinyinBackend::clearUserData() {
    dict().clear(libime::PinyinDictionary::UserDict);
    model().clearHistory();
    latestChoice_.clear();
}

const std::string& PinyinBackend::latestChoice(const std::string& encodedPinyin) const {
    static const std::string none;
    auto it = latestChoice_.find(encodedPinyin);
    return it == latestChoice_.end() ? none : it->second;
}

void PinyinBackend::learn(const std::string& text, const std::string& encodedPinyin) {
    if (text.empty()) return;
    // Words become dictionary entries; a whole committed sentence is only
    // remembered as history, or the dictionary would fill with sentences.
    constexpr size_t kMaxLearnedWordBytes = 8 * 3;
    if (!encodedPinyin.empty() && text.size() <= kMaxLearnedWordBytes) {
        std::string full = libime::PinyinEncoder::decodeFullPinyin(encodedPinyin);
        dict().addWord(libime::PinyinDictionary::UserDict, full, text);
        // Bounded: a long day of typing must not grow it without end.
        constexpr size_t kMaxLatestChoices = 4096;
        if (latestChoice_.size() >= kMaxLatestChoices) latestChoice_.clear();
        latestChoice_[encodedPinyin] = text;
    }
    // Twice: one use of a word should already lift it above the words the
    // system ranks just ahead of it.
    model().addToHistory(std::vector<std::string>{text});
    model().addToHistory(std::vector<std::string>{text});
}

void PinyinBackend::forgetChoice(const std::string& text) {
    for (auto it = latestChoice_.begin(); it != latestChoice_.end();) {
        it = it->second == text ? latestChoice_.erase(it) : std::next(it);
    }
}

bool PinyinBackend::addCategory(const std::string& name, const std::vector<WordEntry>& words) {
    size_t index = categorySlots_.size();
    for (size_t i = 0; i < categorySlots_.size(); ++i) {
        if (categorySlots_[i].name.empty()) {
            index = i;
            break;
        }
    }
    if (index == categorySlots_.size()) {
        dict().addEmptyDict();
        categorySlots_.emplace_back();
    }
    CategorySlot& slot = categorySlots_[index];
    std::unordered_map<std::string, size_t> wordsOfReading;
    for (const WordEntry& w : words) {
        float cost = -kCategoryReadingStep * static_cast<float>(wordsOfReading[w.pinyin]++);
        try {
            dict().addWord(index + kFirstCategorySlot, w.pinyin, w.text, cost);
            slot.texts.insert(w.text);
        } catch (const std::exception&) {
            // A reading the decoder cannot encode: the word is left out.
        }
    }
    if (slot.texts.empty() && !words.empty()) return false;
    slot.name = name;
    return true;
}

bool PinyinBackend::removeCategory(const std::string& name) {
    for (size_t i = 0; i < categorySlots_.size(); ++i) {
        if (categorySlots_[i].name == name) {
            dict().clear(i + kFirstCategorySlot);
            categorySlots_[i] = CategorySlot{};
            return true;
        }
    }
    return false;
}

bool PinyinBackend::isCategoryWord(const std::string& text) const {
    return std::any_of(categorySlots_.begin(), categorySlots_.end(),
                       [&](const CategorySlot& slot) { return slot.texts.count(text) != 0; });
}

}  // namespace zorath
