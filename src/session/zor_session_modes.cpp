// The rules of the input modes: which engine method the settings choose,
// five-stroke codes (a letter after a full code, a code without words, the
// automatic commit of a code's only word) and stroke mode (its way in and
// its letters).
#include "zor_session.h"

#include "norvishCfg.h"
#include "vexlelog.h"

namespace {

const size_t kFiveStrokeCodeKeys = 4;  // the longest five-stroke code

}  // namespace

bool ZorSession::isFiveStroke() { return cfg().usesFiveStroke(); }
bool ZorSession::isDoublePinyin() { return !isFiveStroke() && cfg().usesDoublePinyin(); }
bool ZorSession::isFullPinyin() { return !isFiveStroke() && !isStroke_ && !cfg().usesDoublePinyin(); }
bool ZorSession::fiveStrokeCodeFull() { return isFiveStroke() && keys_.size() >= kFiveStrokeCodeKeys; }

int ZorSession::engineMethod() {
    NorvishCfg& c = cfg();
    const int correct = c.disable_correct() ? 0 : CORRECT;
    if (isFiveStroke()) return WB_26;
    if (isStroke_) return U_STROKE;
    if (c.usesDoublePinyin()) return DP_26 | correct;
    return PY_26 | correct;
}

int ZorSession::letterAfterFullCode(char key) {
    // A letter that no code goes on with takes the code's first candidate
    // and begins the next code, as five-stroke typists type on. Mixed with
    // pinyin, a longer pinyin word may go on.
    if (cfg().fiveStrokeStyle() == FiveStrokeStyle::MixedWithPinyin && leftOffset_ == 0) {
        const size_t before = keys_.size();
        BtnAToZ(key);
        if (keys_.size() > before) {
            if (hasCandidates()) return ZOR_DISPLAY_CANDWORDS;
            BtnBackSpace();
        }
    }
    nextCodeKey_ = true;
    return ZOR_COMMIT_RESULT;
}

int ZorSession::refuseCodeWithoutWords(Engine* e) {
    // A code no word has would swallow every later key: the letter is
    // refused and the code kept, as five-stroke typists expect.
    BtnBackSpace();
    if (keys_.empty()) {
        Reset(e, false);
        return ZOR_TO_PROCESS;
    }
    return ZOR_DISPLAY_CANDWORDS;
}

int ZorSession::fiveStrokeCodeTyped() {
    if (cfg().five_stroke_habit_decklink() && keys_.size() == kFiveStrokeCodeKeys) {
        int count = 0;
        if (inst_->GetAllCount(&count) == 0 && count == 1) return ZOR_COMMIT_RESULT;
    }
    return ZOR_DISPLAY_CANDWORDS;
}

void ZorSession::enterStrokeMode(Engine* e) {
    Destroy(e);
    isStroke_ = true;
    Init(e);
}

// The third candidate of a lone "u" is the way into stroke mode, not a word.
bool ZorSession::offersStrokeMode(int pageIndex) {
    return pageIndex == 2 && pageNo_ == 0 && keys_ == "u" && isFullPinyin();
}

char ZorSession::StrokeLetterToNumber(char letter) {
    switch (letter) {
    case 'h': return '1';
    case 's': return '2';
    case 'p': return '3';
    case 'n': return '4';
    case 'z': return '5';
    case 'x': return '6';
    default: return 0;
    }
}

char ZorSession::StrokeNumberToLetter(char number) {
    switch (number) {
    case '1': return 'h';
    case '2': return 's';
    case '3': return 'p';
    case '4': return 'n';
    case '5': return 'z';
    case '6': return 'x';
    default: return number;
    }
}
