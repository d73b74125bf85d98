/*
 * Runs one composition: it takes parameters, keys and choices, and hands out candidates. A
 * composer picked by the input method holds the keys still to be converted, while chosen_ keeps
 * the parts already picked, so key positions and limits have to count both. Setting a parameter,
 * starting or associating rebuilds the composer and drops the composition, but parameters and
 * context survive. After associate() the candidates come from a stored list, until a key is typed
 * or edited or the composer is rebuilt.
 */
#include "instance.h"

#include <cstdlib>

#include "association.h"
#include "engine.h"
#include "pinyin_composer.h"
#include "sdk/zorath_api.h"
#include "stroke_table.h"
#include "table_composer.h"
#include "utf16_text.h"

namespace zorath {
namespace {

constexpr char kBackspace = 8;
constexpr size_t kPureFiveStrokeKeys = 4;

bool parseNumber(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // Text after the digits is ignored, so "12x" gives 12; without leading digits the result is
    // false.
    return end != text.c_str();
}

}  // namespace

// method_ is set first because rebuildComposer() reads it. From here on composer_ is set, as the
// other methods use it unchecked.
Instance::Instance(Engine& engine) : engine_(engine), method_(PY_26) { rebuildComposer(); }

Instance::~Instance() = default;

int Instance::setParam(const std::string& key, const std::string& value) {
    long number = 0;
    bool isNumber = parseNumber(value, number);
    if (key == ZOR_PARAM_METHOD) {
        // An unknown method falls back to full pinyin: a refusal would leave
        // the caller's composition half set up.
        long base = isNumber ? (number & ~static_cast<long>(CORRECT)) : static_cast<long>(PY_26);
        // The correction bit is split off the method: 0x30109 gives PY_26 with correction on.
        correction_ = isNumber && (number & CORRECT);
        method_ = (base == PY_26 || base == DP_26 || base == WB_26 || base == U_STROKE)
                      ? static_cast<int>(base)
                      : PY_26;
    } else if (key == ZOR_PARAM_SUBMETHOD) {
        plan_ = (isNumber && number >= 1 && number <= 7) ? static_cast<int>(number) : 1;
    } else if (key == ZOR_PARAM_FUZZY) {
        fuzzy_ = isNumber ? static_cast<uint32_t>(number) : 0;
    } else {
        // An unknown key returns before the rebuild, so the composition under way is kept.
        return kBadArgument;
    }
    rebuildComposer();
    return kOk;
}

int Instance::getParam(const std::string& key, std::string& value) const {
    // Reports the values in effect, not the text that was set: a submethod of 9 was stored as 1
    // and reads back as 1.
    if (key == ZOR_PARAM_METHOD) value = std::to_string(method_ | (correction_ ? CORRECT : 0));
    else if (key == ZOR_PARAM_SUBMETHOD) value = std::to_string(plan_);
    else if (key == ZOR_PARAM_FUZZY) value = std::to_string(fuzzy_);
    else return kBadArgument;
    return kOk;
}

void Instance::rebuildComposer() {
    chosen_.clear();
    undoArmed_ = false;
    associating_ = false;
    associations_.clear();
    composer_.reset();
    if (method_ == WB_26) {
        FiveStrokeStyle style = engine_.fiveStrokeStyle();
        const FiveStrokeTable* table = engine_.fiveStrokeTable(style);
        TableLayout layout;
        // The layout points into tables the engine holds, so the engine must outlive this
        // composer.
        layout.codes = table ? &table->codes : nullptr;
        layout.keySet = "abcdefghijklmnopqrstuvwxyz";
        if (style == FiveStrokeStyle::WithPinyin) {
            layout.pinyin = table ? &table->pinyin : nullptr;
            layout.maxKeys = kMaxKeys;
        } else {
            // Five-stroke codes use only a to y, which frees z as the wildcard; the mixed style
            // needs z as a pinyin letter.
            layout.wildcard = 'z';
            layout.maxKeys = kPureFiveStrokeKeys;
        }
        composer_ = std::make_unique<TableComposer>(layout);
    } else if (method_ == U_STROKE) {
        TableLayout layout;
        layout.codes = &engine_.strokes();
        layout.keySet = "123456";
        layout.wildcard = kStrokeWildcard;
        layout.order = CodeIndex::Order::ByRank;
        composer_ = std::make_unique<TableComposer>(layout);
    } else {
        PinyinOptions options;
        options.doublePinyin = method_ == DP_26;
        options.plan = plan_;
        options.correction = correction_;
        options.fuzzyBits = fuzzy_;
        composer_ = std::make_unique<PinyinComposer>(engine_.pinyin(), engine_.customPhrases(), options);
    }
    // The new composer has not seen the context yet, so the stored one is handed to it.
    composer_->setContext(context_);
}

void Instance::setContext(std::string text) {
    context_ = std::move(text);
    composer_->setContext(context_);
}

int Instance::start() {
    rebuildComposer();
    return kOk;
}

// Positions given to editKey() run over the chosen internal code first, then over the remaining
// keys; this is the length of that first part.
size_t Instance::chosenCodeUnits() const {
    size_t n = 0;
    for (const Candidate& c : chosen_) n += c.intercode.size();
    return n;
}

// Counts keys, not characters of text: a reading has one character per key, so parts already
// chosen still use up kMaxKeys.
size_t Instance::totalKeys() const {
    size_t n = composer_->remainingKeys();
    for (const Candidate& c : chosen_) n += c.reading.size();
    return n;
}

int Instance::typeKey(char key) {
    associating_ = false;
    if (!key || totalKeys() >= kMaxKeys) return kBadArgument;
    undoArmed_ = false;
    return composer_->insertKey(composer_->remainingKeys(), key) ? kOk : kBadArgument;
}

int Instance::editKey(size_t position, char key) {
    associating_ = false;
    if (key == kBackspace) {
        if (undoArmed_ && !chosen_.empty()) {
            undoArmed_ = false;
            // The composer goes first: if it fails, chosen_ is untouched and the two stay in step.
            if (!composer_->undoChoice()) return kBackendFailure;
            chosen_.pop_back();
            return kOk;
        }
        undoArmed_ = false;
        size_t base = chosenCodeUnits();
        if (position < base) return kBadArgument;
        // With 2 chosen units in front, position 5 is the composer's position 3; positions inside
        // the chosen part were refused above.
        return composer_->eraseKey(position - base) ? kOk : kBadArgument;
    }
    undoArmed_ = false;
    size_t base = chosenCodeUnits();
    if (!key || position < base || totalKeys() >= kMaxKeys) return kBadArgument;
    return composer_->insertKey(position - base, key) ? kOk : kBadArgument;
}

int Instance::choose(size_t index) {
    undoArmed_ = false;
    // Picking an association only checks the index: nothing joins chosen_, and the list stays as
    // it is.
    if (associating_) return index < associations_.size() ? kOk : kBadArgument;
    Candidate chosen;
    if (!composer_->choose(index, chosen)) return kBadArgument;
    chosen_.push_back(std::move(chosen));
    return kOk;
}

size_t Instance::candidateCount() {
    if (associating_) return associations_.size();
    return composer_->candidateCount();
}

bool Instance::candidate(size_t index, Candidate& out) {
    if (associating_) {
        if (index >= associations_.size()) return false;
        out = associations_[index];
        return true;
    }
    return composer_->candidate(index, out);
}

// Joins the parts in the order they were chosen; source and flags keep their defaults, as they
// have no joint value.
Candidate Instance::chosenSoFar() const {
    Candidate joined;
    for (const Candidate& c : chosen_) {
        joined.text += c.text;
        joined.reading += c.reading;
        joined.intercode += c.intercode;
    }
    return joined;
}

int Instance::associate(const std::string& word) {
    // The association lookup below needs the prediction trie, so this may block until it is
    // loaded.
    engine_.awaitPrediction();
    rebuildComposer();
    // Set after rebuildComposer(), which clears both this flag and the old list. With no matches
    // the mode is still on, with zero candidates.
    associating_ = true;
    for (const std::u16string& text : zorath::associate(engine_.pinyin(), context_, word)) {
        Candidate c;
        c.text = text;
        // The internal code of an association is simply its text, and its reading stays empty
        // since no keys were typed for it.
        c.intercode = text;
        c.source = CandidateSource::Association;
        c.flags = WORDFLAGS_ASSOCIATE;
        associations_.push_back(std::move(c));
    }
    return kOk;
}

}  // namespace zorath
