// The window record: what GetContext shows of the composition (preedit,
// preview, the page of candidates and the cursor), kept alive until the
// next record.
#include "zor_session.h"

#include <algorithm>
#include <memory>

#include "norvishCfg.h"
#include "vexlelog.h"
#include "zor_session_internal.h"

using zor_session_detail::Guard;
using zor_session_detail::isUpperAscii;
using zor_session_detail::lowerAscii;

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
            if (j + 1 < candidateReading.size()) shown += lowerAscii(candidateReading[++j]);
        } else if (isUpperAscii(c)) {
            if (j != 0) shown += '\'';
            shown += lowerAscii(c);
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
