#include "pinyin_composer.h"

#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>
#include <libime/pinyin/shuangpinprofile.h>

#include <algorithm>
#include <set>

#include "custom_phrases.h"
#include "intercode.h"
#include "pinyin_backend.h"
#include "sdk/zorath_api.h"
#include "shuangpin_plans.h"
#include "utf16_text.h"

namespace zorath {
namespace {

constexpr size_t kMaxUnits = 63;
// With a single key the module needs three entries (the third becomes its
// stroke-mode switch), so a lone key is offered in three spellings.
constexpr size_t kRawVariants = 3;

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// A ";" the decoder could not read as part of a syllable comes back as a
// word of its own, with no pinyin.
bool isDanglingSemicolon(const DecodedWord& word) {
    return word.encodedPinyin.empty() && !word.text.empty() &&
           word.text.find_first_not_of(';') == std::string::npos;
}

}  // namespace

PinyinComposer::PinyinComposer(PinyinBackend& backend, const CustomPhrases& phrases,
                               PinyinOptions options)
    : backend_(backend), phrases_(phrases), options_(options), decoding_(backend, options) {
    // The decoder's options are put in place only when this composition
    // decodes: an instance that never does (an association) must not reset
    // the compositions of the others.
}

PinyinComposer::~PinyinComposer() = default;

void PinyinComposer::setContext(const std::string& text) {
    decoding_.setContext(text);
    dirty_ = true;
}

std::string PinyinComposer::decoderKeys(size_t from) const {
    std::string keys;
    for (size_t i = from; i < keys_.size(); ++i) keys.push_back(decoderKey(keys_[i]));
    return keys;
}

char PinyinComposer::decoderKey(char key) const {
    if (key == '\'' && options_.doublePinyin) return planUsesSemicolon(options_.plan) ? ';' : 0;
    if (isLetter(key) || key == '\'') return key;
    return 0;
}

void PinyinComposer::sync() {
    backend_.apply(options_);
    if (syncedRevision_ == backend_.revision()) return;
    syncedRevision_ = backend_.revision();
    dirty_ = true;
    if (keys_.empty()) return;
    retype(base_);
    if (!replayChoices()) {
        // A dictionary changed meanwhile and a chosen word is no longer
        // offered: the decoder goes on from the end of the choices instead.
        for (Choice& c : choices_) c.selectedInDecoder = false;
        retype(consumed_);
    }
}

void PinyinComposer::retype(size_t from) {
    decoding_.clear();
    base_ = from;
    decoding_.setKeys(decoderKeys(from));
    dirty_ = true;
}

bool PinyinComposer::replayChoices() {
    for (Choice& c : choices_) {
        if (!c.selectedInDecoder) continue;
        const auto& sentences = decoding_.candidates();
        auto same = [&](size_t i) {
            return i < sentences.size() && decoding_.selectedLength() + sentences[i].end() == c.decoderEnd &&
                   sentences[i].text() == c.decoderText;
        };
        size_t pick = c.decoderIndex;
        if (!same(pick)) {
            pick = sentences.size();
            for (size_t i = 0; i < sentences.size() && pick == sentences.size(); ++i) {
                if (same(i)) pick = i;
            }
        }
        if (pick >= sentences.size()) return false;
        decoding_.select(pick);
        c.decoderIndex = pick;
    }
    return true;
}

bool PinyinComposer::insertKey(size_t pos, char key) {
    char k = decoderKey(key);
    if (!k) return false;
    sync();
    if (options_.doublePinyin && !backend_.ime().shuangpinProfile()->validInput().count(k)) return false;
    size_t at = std::min(consumed_ + pos, keys_.size());
    keys_.insert(at, 1, key);
    decoding_.setKeys(decoderKeys(base_));
    dirty_ = true;
    return true;
}

bool PinyinComposer::eraseKey(size_t pos) {
    size_t at = std::min(consumed_ + pos, keys_.size());
    if (at <= consumed_) return false;
    sync();
    keys_.erase(at - 1, 1);
    // The module drops an apostrophe left at the very front; so do we, or the
    // two key buffers would drift apart.
    if (consumed_ == 0 && !keys_.empty() && keys_[0] == '\'') keys_.erase(0, 1);
    decoding_.setKeys(decoderKeys(base_));
    dirty_ = true;
    return true;
}

// A sentence the boundary can carry: at least one word the decoder read as
// pinyin (not only keys it echoed back) and at most 63 characters. Checked
// on the nodes, without building the sentence's text.
bool PinyinComposer::usable(size_t index) const {
    const auto& sentence = decoding_.lastCandidates()[index];
    size_t chars = 0;
    bool hasPinyin = false;
    for (const DecodedWord& word : sentence.words) {
        chars += utf8Length(word.text);
        if (!word.encodedPinyin.empty()) hasPinyin = true;
    }
    return hasPinyin && chars > 0 && chars <= kMaxUnits;
}

std::string PinyinComposer::sentenceText(size_t index) const {
    std::string text;
    for (const DecodedWord& word : decoding_.lastCandidates()[index].words) {
        if (!(options_.doublePinyin && isDanglingSemicolon(word))) text += word.text;
    }
    return text;
}

void PinyinComposer::findDanglingSemicolons() {
    dangling_.assign(keys_.size(), false);
    if (!options_.doublePinyin || keys_.find('\'', consumed_) == std::string::npos) return;
    const auto& sentences = decoding_.candidates();
    if (sentences.empty()) return;
    // The first sentence reads every key, so it shows which ";" keys belong
    // to no syllable.
    size_t base = base_ + decoding_.selectedLength();
    for (const DecodedWord& word : sentences[0].words) {
        if (!isDanglingSemicolon(word)) continue;
        for (size_t k = base + word.bound(0); k < base + word.end() && k < keys_.size(); ++k) {
            dangling_[k] = true;
        }
    }
}

void PinyinComposer::refresh() {
    sync();
    if (!dirty_ && phrasesRevision_ == phrases_.revision()) return;
    dirty_ = false;
    phrasesRevision_ = phrases_.revision();
    slots_.clear();
    if (consumed_ >= keys_.size()) return;
    findDanglingSemicolons();
    const auto& sentences = decoding_.candidates();
    slots_.reserve(sentences.size() + 4);
    // Without its dangling ";" a sentence may read like a word listed after
    // it: the one listed first (it covers more keys) is kept.
    bool dedupe = std::find(dangling_.begin(), dangling_.end(), true) != dangling_.end();
    std::set<std::string> texts;
    for (size_t i = 0; i < sentences.size(); ++i) {
        if (usable(i) && (!dedupe || texts.insert(sentenceText(i)).second)) {
            slots_.push_back({CandidateSource::Decoder, i});
        }
    }
    putCategoryWordFirst();
    putLatestChoiceFirst();
    if (const auto* custom = phrases_.find(remaining())) {
        for (size_t i = 0; i < custom->size(); ++i) {
            size_t at = std::min<size_t>(static_cast<size_t>((*custom)[i].position - 1), slots_.size());
            slots_.insert(slots_.begin() + static_cast<long>(at), {CandidateSource::CustomPhrase, i});
        }
    }
    // Nothing readable: offer the typed keys themselves so they can still be
    // committed; a lone key in enough spellings for the module's list.
    // Separators alone give nothing to commit.
    std::string rest = remaining();
    if (std::none_of(rest.begin(), rest.end(), isLetter)) return;
    size_t want = slots_.empty() ? 1 : 0;
    if (remainingKeys() == 1) want = kRawVariants;
    for (size_t v = 0; slots_.size() < want && v < kRawVariants; ++v) {
        slots_.push_back({CandidateSource::Raw, v});
    }
}

// The language model does not know the words of the category dictionaries
// the user installed, so the decoder's best sentence splits such a word into
// words it knows (码农哥 becomes 码农各). A category word that spells every
// key goes ahead of such a split; a single word the decoder put first stays.
void PinyinComposer::putCategoryWordFirst() {
    const auto& sentences = decoding_.lastCandidates();
    if (slots_.size() < 2 || slots_[0].source != CandidateSource::Decoder ||
        sentences[slots_[0].index].words.size() < 2) {
        return;
    }
    size_t keysLeft = keys_.size() - base_ - decoding_.selectedLength();
    for (size_t i = 1; i < slots_.size(); ++i) {
        const auto& sentence = sentences[slots_[i].index];
        if (sentence.words.size() == 1 && sentence.end() == keysLeft &&
            backend_.isCategoryWord(std::string(sentence.words[0].text))) {
            std::rotate(slots_.begin(), slots_.begin() + static_cast<long>(i),
                        slots_.begin() + static_cast<long>(i) + 1);
            return;
        }
    }
}

// The history ranks by how often a word was used; the word chosen last for
// exactly the keys typed goes first even when another was used more often.
void PinyinComposer::putLatestChoiceFirst() {
    const auto& sentences = decoding_.lastCandidates();
    std::string typed;
    for (char c : remaining()) {
        if (c != '\'') typed.push_back(c);
    }
    size_t keysLeft = keys_.size() - base_ - decoding_.selectedLength();
    for (size_t i = 0; i < slots_.size() && !options_.doublePinyin; ++i) {
        if (slots_[i].source != CandidateSource::Decoder) continue;
        const auto& sentence = sentences[slots_[i].index];
        if (sentence.words.size() != 1 || sentence.end() != keysLeft) continue;
        const DecodedWord& word = sentence.words[0];
        if (word.encodedPinyin.empty() || backend_.latestChoice(std::string(word.encodedPinyin)) != word.text) continue;
        std::string spelled = libime::PinyinEncoder::decodeFullPinyin(word.encodedPinyin);
        spelled.erase(std::remove(spelled.begin(), spelled.end(), '\''), spelled.end());
        if (spelled != typed) continue;
        std::rotate(slots_.begin(), slots_.begin() + static_cast<long>(i),
                    slots_.begin() + static_cast<long>(i) + 1);
        return;
    }
}

size_t PinyinComposer::candidateCount() {
    refresh();
    return slots_.size();
}

bool PinyinComposer::decoderCandidate(size_t index, Candidate& out) const {
    const auto& sentences = decoding_.lastCandidates();
    if (index >= sentences.size()) return false;
    const auto& sentence = sentences[index];
    std::string text = sentenceText(index);
    std::u16string units;
    if (text.empty() || !utf8ToUtf16(text, units) || units.size() > kMaxUnits ||
        !isPlainBmpText(units)) {
        return false;
    }
    // The decoder counts positions from the end of its own selection, which
    // may stop short of ours by an apostrophe.
    size_t base = base_ + decoding_.selectedLength();
    std::set<size_t> syllableStarts;
    std::string encoded;
    size_t end = base;
    bool hasPinyin = false;
    for (const DecodedWord& word : sentence.words) {
        for (size_t k = 0; k + 1 < word.boundCount(); ++k) syllableStarts.insert(base + word.bound(k));
        end = std::max(end, base + word.end());
        encoded += word.encodedPinyin;
        if (!word.encodedPinyin.empty()) hasPinyin = true;
    }
    // An apostrophe right after the words belongs to them in full pinyin; in
    // double pinyin it stands for the ";" key, which the words take along
    // only where it starts no syllable.
    if (!options_.doublePinyin) {
        while (end < keys_.size() && keys_[end] == '\'') ++end;
    } else {
        while (end < dangling_.size() && dangling_[end]) ++end;
    }
    if (end <= consumed_ || end > keys_.size()) return false;
    out.reading.clear();
    for (size_t k = consumed_; k < end; ++k) {
        char c = keys_[k];
        out.reading.push_back(isLetter(c) && syllableStarts.count(k) ? static_cast<char>(c - 'a' + 'A') : c);
    }
    out.text = units;
    out.intercode = encodeIntercode(text, encoded);
    out.source = CandidateSource::Decoder;
    out.decoderIndex = index;
    out.flags = 0;
    out.context = decoding_.seeded() ? kSeededByContext : 0;
    if (end == keys_.size()) out.flags |= WORDFLAGS_FULLMATCH;
    if (index == 0) out.flags |= WORDFLAGS_MAINSENTENCE;
    return hasPinyin && !out.intercode.empty();
}

bool PinyinComposer::rawCandidate(size_t variant, Candidate& out) const {
    std::string keys = remaining();
    std::u16string text;
    for (char c : keys) {
        if (c == '\'') continue;
        if (variant == 1) text.push_back(static_cast<char16_t>(c - 'a' + 'A'));
        else if (variant == 2) text.push_back(static_cast<char16_t>(0xFF41 + (c - 'a')));  // full width
        else text.push_back(static_cast<char16_t>(c));
    }
    if (text.empty() || text.size() > kMaxUnits) return false;
    out.text = text;
    out.reading = keys;
    if (!out.reading.empty() && isLetter(out.reading[0])) out.reading[0] = static_cast<char>(out.reading[0] - 'a' + 'A');
    out.intercode = text;
    out.source = CandidateSource::Raw;
    out.flags = WORDFLAGS_FULLMATCH;
    return true;
}

bool PinyinComposer::candidate(size_t index, Candidate& out) {
    refresh();
    if (index >= slots_.size()) return false;
    const Slot& slot = slots_[index];
    switch (slot.source) {
    case CandidateSource::Decoder:
        if (decoderCandidate(slot.index, out)) return true;
        // A sentence the boundary cannot carry: show the keys instead of a hole.
        return rawCandidate(0, out);
    case CandidateSource::CustomPhrase: {
        const auto* custom = phrases_.find(remaining());
        if (!custom || slot.index >= custom->size()) return false;
        out.text = (*custom)[slot.index].phrase;
        out.reading = remaining();
        out.reading[0] = static_cast<char>(out.reading[0] - 'a' + 'A');
        out.intercode = out.text.substr(0, kMaxUnits);
        out.source = CandidateSource::CustomPhrase;
        out.flags = WORDFLAGS_FULLMATCH;
        return true;
    }
    default:
        return rawCandidate(slot.index, out);
    }
}

bool PinyinComposer::choose(size_t index, Candidate& chosen) {
    if (!candidate(index, chosen)) return false;
    const Slot slot = slots_[index];
    Choice choice;
    choice.consumedBefore = consumed_;
    if (slot.source == CandidateSource::Decoder && chosen.source == CandidateSource::Decoder &&
        consumed_ + chosen.reading.size() < keys_.size()) {
        // Only a partial choice needs the decoder's selection: it decodes the
        // rest from there. A choice that covers everything ends the composition.
        choice.decoderIndex = slot.index;
        choice.decoderText = decoding_.candidates()[slot.index].text();
        decoding_.select(slot.index);
        choice.selectedInDecoder = true;
        choice.decoderEnd = decoding_.selectedLength();
    }
    choices_.push_back(std::move(choice));
    consumed_ += chosen.reading.size();
    dirty_ = true;
    return true;
}

bool PinyinComposer::undoChoice() {
    if (choices_.empty()) return false;
    sync();
    Choice last = choices_.back();
    choices_.pop_back();
    if (last.selectedInDecoder) {
        decoding_.cancel();
    } else if (last.consumedBefore < base_) {
        retype(last.consumedBefore);  // the decoder no longer holds that choice
    }
    consumed_ = last.consumedBefore;
    dirty_ = true;
    return true;
}

}  // namespace zorath
