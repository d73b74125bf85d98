#include "zor_session.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "norvishCfg.h"
#include "setting_switches.h"
#include "vexlelog.h"

typedef mutex_guard<thread_mutex> Guard;

// The storage behind the record GetContext handed out last.
struct ZorSession::Window {
    RimeContext record{};
    std::string preedit;
    std::string preview;
    std::vector<std::string> texts;
    std::vector<RimeCandidate> candidates;

    // Points the record into this window's own storage.
    void bind() {
        record.composition.preedit = &preedit[0];
        record.commit_text_preview = &preview[0];
        candidates.clear();
        for (std::string& t : texts) candidates.push_back(RimeCandidate{&t[0], nullptr, nullptr});
        record.menu.candidates = candidates.empty() ? nullptr : candidates.data();
        record.menu.select_keys = nullptr;
    }
};

namespace {

const char kStrokeOffer[] = "笔画模式";  // third candidate of a lone "u" in full pinyin
const size_t kFiveStrokeCodeKeys = 4;  // the longest five-stroke code

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Keys that type a punctuation mark or symbol: printable ASCII other than
// letters and digits, and the keypad's operators.
bool typesPunctuation(ZorKeySym key) {
    if (key > ' ' && key < 0x7f) return !std::isalnum(static_cast<int>(key));
    return (key >= ZorKey::KP_Multiply && key <= ZorKey::KP_Divide) || key == ZorKey::KP_Equal;
}

// Text marked as an error hint carries the hint in parentheses; the window
// shows the text without it.
std::string withoutHint(const std::string& text) {
    size_t open = text.find('(');
    if (open == std::string::npos) return text;
    size_t close = text.find(')', open);
    if (close == std::string::npos) return text;
    return text.substr(0, open) + text.substr(close + 1);
}

}  // namespace

ZorSession::ZorSession(NorvishCfg* cfg) : cfg_(cfg) {}

ZorSession::~ZorSession() {
    FreeContext();
    // The instance belongs to its engine, which the module destroys at stop.
}

NorvishCfg& ZorSession::cfg() { return cfg_ ? *cfg_ : *NorvishCfg::instance(); }

bool ZorSession::isFiveStroke() { return cfg().usesFiveStroke(); }
bool ZorSession::isDoublePinyin() { return !isFiveStroke() && cfg().usesDoublePinyin(); }
bool ZorSession::isFullPinyin() { return !isFiveStroke() && !isStroke_ && !cfg().usesDoublePinyin(); }
bool ZorSession::fiveStrokeCodeFull() { return isFiveStroke() && keys_.size() >= kFiveStrokeCodeKeys; }

bool ZorSession::hasCandidates() {
    int count = 0;
    return inst_ && inst_->GetAllCount(&count) == 0 && count > 0;
}

// ---------------------------------------------------------------------------
// Life cycle

bool ZorSession::Init(Engine* e) {
    Guard guard(sessionLock_);
    if (inst_) return true;
    if (!e) return false;
    // Each composition starts from the files as they are now: phrases the
    // settings program saved since the last reset apply at once, not after
    // the next one.
    CheckResource(e);
    inst_ = e->NewEngineInst();
    if (!inst_) {
        VEXLELOG_ERROR("ZorSession::Init | NewEngineInst failed");
        return false;
    }
    instOwner_ = e;
    NorvishCfg& c = cfg();
    const bool five = isFiveStroke();
    const int correct = c.disable_correct() ? 0 : CORRECT;
    int method = PY_26 | correct;
    if (five) {
        method = WB_26;
    } else if (isStroke_) {
        method = U_STROKE;
    } else if (c.usesDoublePinyin()) {
        method = DP_26 | correct;
    }
    int rc = e->SetParam(inst_, ZOR_PARAM_METHOD, method);
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::Init | SetParam par_param_method %d, ret: %d", method, rc);
        return false;
    }
    if ((method & ~CORRECT) == DP_26) {
        rc = e->SetParam(inst_, ZOR_PARAM_SUBMETHOD, c.double_phonetic_plan());
        if (rc != 0) {
            VEXLELOG_ERROR("ZorSession::Init | SetParam par_param_submethod, ret: %d", rc);
            return false;
        }
    }
    if (!five) {
        uint32_t fuzzy = setting_switches::FuzzyEngineBits(c.fuzzy_syllables());
        if (fuzzy != 0) {
            rc = e->SetParam(inst_, ZOR_PARAM_FUZZY, static_cast<int>(fuzzy));
            if (rc != 0) {
                VEXLELOG_ERROR("ZorSession::Init | SetParam ipt_param_fuzzypy, ret: %d", rc);
                return false;
            }
        }
    }
    rc = inst_->Control(CTRL_START_PROCESSING, 0);
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::Init | Control CTRL_START_PROCESSING, ret: %d", rc);
        return false;
    }
    if (!lastContent_.empty() && !c.disable_content()) {
        rc = inst_->Control(lastContent_);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Init | Control CTRL_SET_CONTENT, ret: %d", rc);
    }
    candNum_ = c.candidatesPerPage();
    pageBtnCtl_ = setting_switches::PageKeys(c.page_turning_shortcut());
    keys_.clear();
    ResetVariables();
    return true;
}

bool ZorSession::Destroy(Engine* /*e*/) {
    Guard guard(sessionLock_);
    FreeContext();
    ResetVariables();
    if (inst_) {
        // The instance goes back to the engine it came from.
        int rc = inst_->Control(CTRL_STOP_PROCESSING, 0);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Destroy | Control CTRL_STOP_PROCESSING, ret: %d", rc);
        rc = instOwner_->DeleteEngineInst(inst_);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Destroy | DeleteEngineInst, ret: %d", rc);
        inst_ = nullptr;
        instOwner_ = nullptr;
    }
    candVec_.clear();
    sWords_.clear();
    return true;
}

bool ZorSession::Reset(Engine* e, bool outside) {
    Guard guard(sessionLock_);
    if (outside) lastContent_.clear();
    nextCodeKey_ = false;
    Destroy(e);
    CheckResource(e);
    isStroke_ = false;
    keys_.clear();
    ResetVariables();
    return true;
}

void ZorSession::CheckResource(Engine* e) {
    Guard guard(sessionLock_);
    if (!e || !e->IsReady()) return;
    int rc = e->CheckUserdictResource();
    if (rc != 0) VEXLELOG_ERROR("ZorSession::CheckResource | CheckUserdictResource, ret: %d", rc);
    rc = e->CheckUsercustomResource();
    if (rc != 0) VEXLELOG_ERROR("ZorSession::CheckResource | CheckUsercustomResource, ret: %d", rc);
}

void ZorSession::ResetVariables() {
    Guard guard(sessionLock_);
    pageNo_ = 0;
    candIndex_ = 0;
    isLastPage_ = false;
    leftOffset_ = 0;
}

bool ZorSession::ensureInstance(Engine* e) {
    if (!inst_) Init(e);
    return inst_ != nullptr;
}

void ZorSession::dropComposition() {
    keys_.clear();
    sWords_.clear();
    candVec_.clear();
    isStroke_ = false;
    ResetVariables();
}

// ---------------------------------------------------------------------------
// Keys

int ZorSession::ProcessKey(Engine* e, ZorKeySym key) {
    Guard guard(sessionLock_);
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
        if (letter && fiveStrokeCodeFull() && hasCandidates()) {
            // A letter that no code goes on with takes the code's first
            // candidate and begins the next code, as five-stroke typists
            // type on. Mixed with pinyin, a longer pinyin word may go on.
            if (cfg().fiveStrokeStyle() == FiveStrokeStyle::MixedWithPinyin && leftOffset_ == 0) {
                const size_t before = keys_.size();
                BtnAToZ(static_cast<char>(key));
                if (keys_.size() > before) {
                    if (hasCandidates()) return ZOR_DISPLAY_CANDWORDS;
                    BtnBackSpace();
                }
            }
            nextCodeKey_ = true;
            return ZOR_COMMIT_RESULT;
        }
        const size_t before = keys_.size();
        BtnAToZ(static_cast<char>(key));
        if (isFiveStroke() && keys_.size() > before && !hasCandidates()) {
            // A code no word has would swallow every later key: the letter
            // is refused and the code kept, as five-stroke typists expect.
            BtnBackSpace();
            if (keys_.empty()) {
                Reset(e, false);
                return ZOR_TO_PROCESS;
            }
            return ZOR_DISPLAY_CANDWORDS;
        }
        if (upper) return ZOR_DISPLAY_CANDWORDS;
        if (isFiveStroke()) {
            if (cfg().five_stroke_habit_decklink() && keys_.size() == 4) {
                int count = 0;
                if (inst_->GetAllCount(&count) == 0 && count == 1) return ZOR_COMMIT_RESULT;
            }
        } else if (!isStroke_ && keys_ == "u'") {
            Destroy(e);
            isStroke_ = true;
            Init(e);
        }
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
    char k = lower(key);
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

void ZorSession::BtnPageUpOrDown(bool up) {
    if (candVec_.empty()) return;
    if (up) {
        if (pageNo_ > 0) {
            --pageNo_;
            isLastPage_ = false;
        }
    } else if (!isLastPage_) {
        ++pageNo_;
    }
}

int ZorSession::pageDirection(ZorKeySym key) const {
    using namespace setting_switches;
    if (key == ZorKey::Page_Up || (key == ',' && (pageBtnCtl_ & PAGE_KEYS_COMMA_PERIOD)) ||
        (key == '-' && (pageBtnCtl_ & PAGE_KEYS_MINUS_EQUALS)) ||
        (key == '[' && (pageBtnCtl_ & PAGE_KEYS_BRACKETS))) {
        return -1;
    }
    if (key == ZorKey::Page_Down || (key == '.' && (pageBtnCtl_ & PAGE_KEYS_COMMA_PERIOD)) ||
        (key == '=' && (pageBtnCtl_ & PAGE_KEYS_MINUS_EQUALS)) ||
        (key == ']' && (pageBtnCtl_ & PAGE_KEYS_BRACKETS))) {
        return 1;
    }
    return 0;
}

bool ZorSession::canTurnPage(int direction) const {
    if (direction == 0 || candVec_.empty()) return false;
    return direction < 0 ? pageNo_ > 0 : !isLastPage_;
}

void ZorSession::BtnUpOrDown(bool up) {
    if (candVec_.empty()) return;
    if (up) {
        if (candIndex_ > 0) {
            --candIndex_;
        } else if (pageNo_ > 0) {
            --pageNo_;
            isLastPage_ = false;
            candIndex_ = candNum_ - 1;
        }
        return;
    }
    // Past the last candidate on show: the next page, or the first
    // candidate again on the last page (which may be shorter than a page).
    ++candIndex_;
    if (candIndex_ >= static_cast<int>(candVec_.size())) {
        if (!isLastPage_) ++pageNo_;
        candIndex_ = 0;
    }
}

size_t ZorSession::chosenPinyinLength() const {
    size_t n = 0;
    for (const resultInfo& w : sWords_) n += w.pinyin.size();
    return n;
}

size_t ZorSession::chosenIncodeLength() const {
    size_t n = 0;
    for (const resultInfo& w : sWords_) n += w.incode.size();
    return n;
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

// ---------------------------------------------------------------------------
// The window record

bool ZorSession::GetContext(RimeContext* context) {
    Guard guard(sessionLock_);
    if (!context || !inst_) return false;
    std::unique_ptr<Window> w(new Window());
    if (keys_.empty()) {
        if (!isStroke_) return false;
        // Stroke mode before the first stroke: the mode's own prompt.
        w->preedit = w->preview = "u'";
        w->record.composition.length = w->record.composition.cursor_pos = w->record.composition.sel_end = 2;
    } else if (!buildContext(w.get())) {
        return false;
    }
    w->bind();
    *context = w->record;
    FreeContext();
    lastContext_ = w.release();
    return true;
}

bool ZorSession::buildContext(Window* w) {
    std::string chosenText, chosenReading;
    for (const resultInfo& r : sWords_) {
        chosenText += r.word;
        chosenReading += r.pinyin;
    }
    int count = 0;
    int rc = inst_->GetAllCount(&count);
    if (rc == 0 && (pageNo_ + 1) * candNum_ >= count) {
        // The end of the list is on show: let the engine add rarer words.
        rc = inst_->Control(CTRL_EXPAND_UNCOMMON, 0);
        if (rc == 0) rc = inst_->GetAllCount(&count);
    }
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::GetContext | candidate count, ret: %d", rc);
        return false;
    }
    if (pageNo_ > 0 && pageNo_ * candNum_ >= count) pageNo_ = count > 0 ? (count - 1) / candNum_ : 0;

    const bool fullPinyin = isFullPinyin();
    const bool printLog = cfg().print_decoding_log();
    candVec_.clear();
    int i = pageNo_ * candNum_;
    for (; i < (pageNo_ + 1) * candNum_ && i < count; ++i) {
        resultInfo r;
        WordNode node{};
        rc = inst_->GetResult(i, r.word, r.pinyin, r.incode, node);
        if (rc != 0) {
            VEXLELOG_ERROR("ZorSession::GetContext | GetResult %d, ret: %d", i, rc);
            return false;
        }
        if (fullPinyin && keys_ == "u" && i == 2) r.word = kStrokeOffer;
        if (node.flaginfo & WORDFLAGS_ERRTIP) r.word = withoutHint(r.word);
        r.contextType = node.context;
        r.index = i;
        if (printLog) {
            VEXLELOG_DEBUG("ZorSession::GetContext | keys:%s, index:%d, text:%s, pinyin:%s, context:%u, "
                           "location:%u, flags:0x%x",
                           keys_.c_str(), i, r.word.c_str(), r.pinyin.c_str(), node.context, node.location,
                           node.flaginfo);
        }
        w->texts.push_back(r.word);
        candVec_.push_back(std::move(r));
    }
    const bool lastPage = i >= count;
    if (lastPage) isLastPage_ = true;
    if (candIndex_ >= static_cast<int>(candVec_.size())) candIndex_ = std::max(0, static_cast<int>(candVec_.size()) - 1);

    RimeMenu& menu = w->record.menu;
    menu.num_candidates = menu.page_size = static_cast<int>(candVec_.size());
    menu.page_no = pageNo_;
    menu.is_last_page = lastPage;
    menu.highlighted_candidate_index = candIndex_;
    w->preview = chosenText + (candVec_.empty() ? std::string() : candVec_[0].word);

    std::string reading;
    if (isFiveStroke()) {
        reading = keys_;
    } else {
        reading = shownReading(chosenReading, candVec_.empty() ? std::string() : candVec_[0].pinyin);
    }
    std::string tail = isStroke_ ? "u'" + keys_ : reading;
    // What the cursor walks over: the keys as shown, separators included.
    const std::string& walked = isStroke_ ? keys_ : reading;
    for (char& c : tail) {
        if (c == '"') c = isDoublePinyin() ? ';' : '\'';
        else if (isStroke_) c = StrokeNumberToLetter(c);
    }
    w->preedit = chosenText + tail;

    RimeComposition& comp = w->record.composition;
    comp.length = comp.sel_end = static_cast<int>(w->preedit.size());
    comp.sel_start = static_cast<int>(chosenText.size());
    comp.cursor_pos = comp.length;
    if (leftOffset_ >= 1) {
        // Passing a key also passes a separator in front of it.
        int passed = 0, separators = 0;
        for (int j = static_cast<int>(walked.size()) - 2; j >= 0 && passed < leftOffset_; --j) {
            if (walked[static_cast<size_t>(j)] == '\'') {
                ++separators;
            } else {
                ++passed;
            }
        }
        comp.cursor_pos = std::max(comp.sel_start, comp.length - leftOffset_ - separators);
    }
    return true;
}

std::string ZorSession::shownReading(const std::string& chosenReading, const std::string& candidateReading) {
    // The candidate's reading marks syllable starts in upper case; the
    // window separates syllables with "'" and marks the separators the user
    // typed with '"' (turned into the typed key afterwards).
    std::string shown;
    const size_t base = chosenReading.size();
    for (size_t j = 0; j < candidateReading.size(); ++j) {
        char c = candidateReading[j];
        if (c == '\'' && base + j < keys_.size() && keys_[base + j] == '\'') {
            shown += '"';
            if (j + 1 < candidateReading.size()) shown += lower(candidateReading[++j]);
        } else if (isUpper(c)) {
            if (j != 0) shown += '\'';
            shown += lower(c);
        } else {
            shown += c;
        }
    }
    const size_t covered = base + candidateReading.size();
    if (keys_.size() > covered) {
        std::string rest = keys_.substr(covered);
        if (!shown.empty() && shown.back() != '"' && rest[0] != '\'') shown += '\'';
        shown += rest;
    }
    return shown;
}

void ZorSession::FreeContext() {
    Guard guard(sessionLock_);
    delete lastContext_;
    lastContext_ = nullptr;
}

std::string ZorSession::DisplayWords() {
    Guard guard(sessionLock_);
    if (!lastContext_) return std::string();
    std::string words = lastContext_->preedit;
    words.erase(std::remove(words.begin(), words.end(), '\''), words.end());
    return words;
}

// ---------------------------------------------------------------------------
// Commit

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

// The third candidate of a lone "u" is the way into stroke mode, not a word.
bool ZorSession::offersStrokeMode(int pageIndex) {
    return pageIndex == 2 && pageNo_ == 0 && keys_ == "u" && isFullPinyin();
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
        if (e) {
            rc = e->CommitUserWord(incode, cand.contextType);
            if (rc != 0) VEXLELOG_ERROR("ZorSession::choose | CommitUserWord, ret: %d", rc);
        }
        Reset(e, false);
        return Choice::Committed;
    }
    sWords_.push_back(cand);  // the words cover the front only
    return Choice::Partial;
}

int ZorSession::WordAssociation(Engine* e, const std::string& word, std::vector<std::string>& results,
                                int& count) {
    if (!e) return -1;
    return e->WordAssociation(word, results, count);
}

std::string ZorSession::Keys() {
    Guard guard(sessionLock_);
    return keys_;
}

bool ZorSession::IsStroke() {
    Guard guard(sessionLock_);
    return isStroke_;
}

bool ZorSession::HasInstance() {
    Guard guard(sessionLock_);
    return inst_ != nullptr;
}
