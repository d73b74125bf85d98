// Commit and learning: choosing a candidate, committing what the choices
// cover, learning the chosen words, ending a composition at once, and the
// next-word suggestions.
#include "zor_session.h"

#include <algorithm>

#include "vexlelog.h"
#include "zor_session_internal.h"

using zor_session_detail::Guard;

bool ZorSession::GetCommit(Engine* e, ZorKeySym sym, std::string& hanzi) {
    Guard guard(sessionLock_);
    const bool nextCode = nextCodeKey_;
    nextCodeKey_ = false;
    if (!inst_) return false;
    if (isFiveStroke()) {
        RimeContext page{};
        GetContext(&page);  // the automatic commit needs the page of these keys
    }
    int pageIndex = 0;
    if (sym == ' ') {
        pageIndex = candIndex_;
    } else if (sym >= '2' && sym <= '9') {
        pageIndex = static_cast<int>(sym - '1');
    } else if (sym >= ZorKey::KP_2 && sym <= ZorKey::KP_9) {
        pageIndex = static_cast<int>(sym - ZorKey::KP_1);
    }
    if (offersStrokeMode(pageIndex)) {
        ProcessKey(e, '\'');
        return false;
    }
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= candVec_.size()) {
        VEXLELOG_ERROR("ZorSession::GetCommit | no candidate %d on the page (%zu)", pageIndex, candVec_.size());
        // A five-stroke code left without words by editing is cleared, so
        // the keys after it are not swallowed.
        if (isFiveStroke() && candVec_.empty()) Reset(e, false);
        return false;
    }
    if (choose(e, static_cast<size_t>(pageIndex), hanzi) != Choice::Committed) return false;
    if (nextCode) ProcessKey(e, sym);
    return true;
}

bool ZorSession::EndComposition(Engine* e, std::string& hanzi) {
    Guard guard(sessionLock_);
    hanzi.clear();
    nextCodeKey_ = false;
    if (inst_ && !keys_.empty()) {
        // Every choice that leaves keys covers at least one more of them.
        for (size_t round = 0; round <= keys_.size(); ++round) {
            RimeContext page{};
            if (!GetContext(&page)) break;
            // The highlighted candidate first, as space; then the best
            // reading of what it left.
            size_t pageIndex = round == 0 ? static_cast<size_t>(std::max(candIndex_, 0)) : 0;
            if (offersStrokeMode(static_cast<int>(pageIndex))) pageIndex = 0;
            if (pageIndex >= candVec_.size()) break;
            const Choice choice = choose(e, pageIndex, hanzi);
            if (choice == Choice::Committed) return true;
            if (choice == Choice::Failed) break;
        }
        for (const resultInfo& w : sWords_) hanzi += w.word;
        hanzi += unconvertedKeys();
    }
    Reset(e, false);
    return !hanzi.empty();
}

std::string ZorSession::unconvertedKeys() const {
    std::string rest;
    for (size_t i = std::min(chosenPinyinLength(), keys_.size()); i < keys_.size(); ++i) {
        if (keys_[i] != '\'') rest += isStroke_ ? StrokeNumberToLetter(keys_[i]) : keys_[i];
    }
    return rest;
}

ZorSession::Choice ZorSession::choose(Engine* e, size_t pageIndex, std::string& hanzi) {
    const resultInfo cand = candVec_[pageIndex];
    int rc = inst_->Control(CTRL_SET_RESERVED_STATE, cand.index);
    if (rc == 0) rc = inst_->Control(CTRL_CHOOSE_WORD, cand.index);
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::choose | choose %d, ret: %d", cand.index, rc);
        return Choice::Failed;
    }
    ResetVariables();
    std::string text, reading;
    std::u16string incode;
    for (const resultInfo& w : sWords_) {
        text += w.word;
        reading += w.pinyin;
        incode += w.incode;
    }
    text += cand.word;
    reading += cand.pinyin;
    incode += cand.incode;
    if (isFiveStroke() || isStroke_ || reading.size() >= keys_.size()) {
        hanzi = text;
        lastContent_ = cand.word;
        // Learning waits until the text is on its way: every fifth word it
        // writes the user dictionary to disk.
        if (e) toLearn_.emplace_back(incode, cand.contextType);
        Reset(e, false);
        return Choice::Committed;
    }
    sWords_.push_back(cand);  // the words cover the front only
    return Choice::Partial;
}

void ZorSession::LearnChosen(Engine* e) {
    Guard guard(sessionLock_);
    if (!e) return;
    for (const auto& [incode, context] : toLearn_) {
        const int rc = e->CommitUserWord(incode, context);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::LearnChosen | CommitUserWord, ret: %d", rc);
    }
    toLearn_.clear();
}

int ZorSession::WordAssociation(Engine* e, const std::string& word, std::vector<std::string>& results,
                                int& count) {
    if (!e) return -1;
    return e->WordAssociation(word, results, count);
}
