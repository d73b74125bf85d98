// Keys: what each key does to the composition. The paging keys, the window
// and the five-stroke and stroke rules have files of their own.
#include "zor_session.h"

#include <algorithm>
#include <cctype>

#include "vexlelog.h"
#include "zor_session_internal.h"

using zor_session_detail::Guard;

namespace {

// Keys that type a punctuation mark or symbol: printable ASCII other than
// letters and digits, and the keypad's operators.
bool typesPunctuation(ZorKeySym key) {
    if (key > ' ' && key < 0x7f) return !std::isalnum(static_cast<int>(key));
    return (key >= ZorKey::KP_Multiply && key <= ZorKey::KP_Divide) || key == ZorKey::KP_Equal;
}

}  // namespace

int ZorSession::ProcessKey(Engine* e, ZorKeySym key) {
    Guard guard(sessionLock_);
    LearnChosen(e);  // the next composition sees what the last one chose
    if (isDoublePinyin()) {
        // ";" is double pinyin's syllable separator; a typed "'" is not.
        if (key == '\'') return keys_.empty() ? ZOR_TO_PROCESS : ZOR_END_AND_PROCESS;
        if (key == ';') key = '\'';
    }
    const bool upper = key >= 'A' && key <= 'Z';
    const bool letter = key >= 'a' && key <= 'z';
    if (upper && keys_.empty()) return ZOR_TO_PROCESS;  // never starts a composition
    if (upper || letter || (key == '\'' && !keys_.empty())) {
        if (!ensureInstance(e)) {
            // No engine: the module types no Chinese, the key goes on.
            dropComposition();
            return ZOR_TO_PROCESS;
        }
        if (keys_.size() >= MAX_KEYS_SIZE && key != '\'') {
            // The buffer is full: what it holds is committed and the key
            // begins the next composition, so no letter is lost.
            return ZOR_END_AND_PROCESS;
        }
        if (letter && fiveStrokeCodeFull() && hasCandidates()) return letterAfterFullCode(static_cast<char>(key));
        const size_t before = keys_.size();
        BtnAToZ(static_cast<char>(key));
        if (isFiveStroke() && keys_.size() > before && !hasCandidates()) return refuseCodeWithoutWords(e);
        if (upper) return ZOR_DISPLAY_CANDWORDS;
        if (isFiveStroke()) return fiveStrokeCodeTyped();
        if (!isStroke_ && keys_ == "u'") enterStrokeMode(e);
        return ZOR_DISPLAY_CANDWORDS;
    }
    if (keys_.empty()) {
        if (!isStroke_) return ZOR_TO_PROCESS;
        // Any other key leaves an empty stroke mode; a punctuation mark is
        // typed all the same.
        if (typesPunctuation(key)) return ZOR_END_AND_PROCESS;
        Reset(e, false);
        return ZOR_DISPLAY_CANDWORDS;
    }
    if (!ensureInstance(e)) {
        dropComposition();
        return ZOR_TO_PROCESS;
    }
    if (key == ' ' || (key >= '1' && key <= '9') || (key >= ZorKey::KP_1 && key <= ZorKey::KP_9)) {
        return ZOR_COMMIT_RESULT;
    }
    const int page = pageDirection(key);
    // A punctuation key ends the composition unless it is a page key with
    // a page to turn to: a mark is never swallowed.
    if (typesPunctuation(key) && !canTurnPage(page)) return ZOR_END_AND_PROCESS;
    if (page != 0) {
        BtnPageUpOrDown(page < 0);
    } else if (key == ZorKey::Up || key == ZorKey::Down) {
        BtnUpOrDown(key == ZorKey::Up);
    } else if (key == ZorKey::Left || key == ZorKey::Right) {
        BtnLeftOrRight(key == ZorKey::Left);
    } else if (key == ZorKey::BackSpace || key == ZorKey::Delete) {
        if (key == ZorKey::BackSpace) {
            BtnBackSpace();
        } else {
            BtnDelete();
        }
        if (keys_.empty()) Reset(e, false);
    } else if (key == ZorKey::Escape) {
        Reset(e, false);
    }
    return ZOR_DISPLAY_CANDWORDS;
}

void ZorSession::BtnAToZ(char key) {
    char k = zor_session_detail::lowerAscii(key);
    if (isStroke_ && k != '\'') {
        k = StrokeLetterToNumber(k);
        if (!k) return;  // no stroke on that letter
    }
    if (keys_.size() < MAX_KEYS_SIZE) {
        const size_t point = keys_.size() - static_cast<size_t>(leftOffset_);
        if (k == '\'') {
            // No separator first, twice in a row, or next to another.
            if (point == 0) return;
            if (point >= 2 && keys_[point - 1] == '\'') return;
            if (point < keys_.size() && keys_[point] == '\'') return;
        }
        int rc;
        if (leftOffset_ < 1) {
            rc = inst_->ProcessKey(k, KP_KEY, 0);
        } else {
            // The engine counts the chosen words by their codes, not keys.
            int pos = static_cast<int>(point);
            if (!sWords_.empty()) pos += static_cast<int>(chosenIncodeLength()) - static_cast<int>(chosenPinyinLength());
            rc = inst_->ProcessKey(k, KP_EDIT, pos);
        }
        if (rc != 0) {
            VEXLELOG_ERROR("ZorSession::BtnAToZ | ProcessKey %c, ret: %d", k, rc);
            return;
        }
        keys_.insert(point, 1, k);
    }
    pageNo_ = 0;
    candIndex_ = 0;
    isLastPage_ = false;
}

void ZorSession::BtnBackSpace() {
    const int offset = leftOffset_;
    ResetVariables();
    if (keys_.empty()) return;
    leftOffset_ = offset;
    if (!sWords_.empty()) {
        // Undo the last partial choice; the keys stay.
        sWords_.pop_back();
        int rc = inst_->Control(CTRL_SET_RESERVED_STATE, -1);
        if (rc == 0) rc = inst_->ProcessKey(8, KP_EDIT, 0);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::BtnBackSpace | undo choice, ret: %d", rc);
        return;
    }
    if (leftOffset_ > 0 && static_cast<size_t>(leftOffset_) >= keys_.size()) {
        leftOffset_ = 0;  // nothing before the cursor: back to the end
        return;
    }
    const size_t point = keys_.size() - static_cast<size_t>(leftOffset_);
    int rc = inst_->ProcessKey(8, KP_EDIT, static_cast<int>(point));
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::BtnBackSpace | ProcessKey, ret: %d", rc);
        return;
    }
    keys_.erase(point - 1, 1);
    if (!keys_.empty() && keys_[0] == '\'') {
        // A separator cannot lead; the engine drops it too.
        rc = inst_->ProcessKey(8, KP_EDIT, 1);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::BtnBackSpace | leading separator, ret: %d", rc);
        keys_.erase(0, 1);
    }
    leftOffset_ = std::min(leftOffset_, static_cast<int>(keys_.size()));
}

void ZorSession::BtnDelete() {
    if (leftOffset_ != 0 && !keys_.empty()) {
        --leftOffset_;
        BtnBackSpace();
    }
}

void ZorSession::BtnLeftOrRight(bool left) {
    if (keys_.empty()) return;
    if (left) {
        const int limit = static_cast<int>(keys_.size()) - static_cast<int>(chosenPinyinLength());
        if (leftOffset_ + 1 < limit) ++leftOffset_;
    } else if (leftOffset_ > 0) {
        --leftOffset_;
    }
}
