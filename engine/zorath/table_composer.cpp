/*
 * Turns typed keys into one candidate list drawn from two tables. Edits, choices and undo only
 * mark the matches stale; the next count or lookup queries the tables again. While a choice
 * stands, edits are refused and the list is empty.
 */
#include "table_composer.h"

#include "utf16_text.h"

namespace zorath {

bool TableComposer::insertKey(size_t pos, char key) {
    if (chosen_ || layout_.keySet.find(key) == std::string::npos || keys_.size() >= layout_.maxKeys) {
        return false;
    }
    // A position past the end appends.
    keys_.insert(std::min(pos, keys_.size()), 1, key);
    dirty_ = true;
    return true;
}

bool TableComposer::eraseKey(size_t pos) {
    pos = std::min(pos, keys_.size());
    if (chosen_ || pos == 0) return false;
    keys_.erase(pos - 1, 1);
    dirty_ = true;
    return true;
}

void TableComposer::refresh() {
    uint64_t codes = layout_.codes ? layout_.codes->revision() : 0;
    uint64_t pinyin = layout_.pinyin ? layout_.pinyin->revision() : 0;
    // Matches are entry numbers, so a changed table revision forces a new query even when the keys
    // are the same.
    if (!dirty_ && codes == codesRevision_ && pinyin == pinyinRevision_) return;
    dirty_ = false;
    codesRevision_ = codes;
    pinyinRevision_ = pinyin;
    tableMatches_.clear();
    pinyinMatches_.clear();
    if (keys_.empty() || chosen_) return;
    if (layout_.codes) tableMatches_ = layout_.codes->query(keys_, layout_.wildcard, layout_.order);
    if (layout_.pinyin) pinyinMatches_ = layout_.pinyin->query(keys_, 0, CodeIndex::Order::ByCode);
}

size_t TableComposer::candidateCount() {
    refresh();
    return tableMatches_.size() + pinyinMatches_.size();
}

bool TableComposer::candidate(size_t index, Candidate& out) {
    refresh();
    const CodeIndex* table = layout_.codes;
    uint32_t entry;
    if (index < tableMatches_.size()) {
        entry = tableMatches_[index];
    } else if (index - tableMatches_.size() < pinyinMatches_.size()) {
        // With 3 table and 2 pinyin matches, index 4 is pinyin match 1 and index 5 is refused.
        table = layout_.pinyin;
        entry = pinyinMatches_[index - tableMatches_.size()];
    } else {
        return false;
    }
    std::u16string text;
    if (!utf8ToUtf16(table->text(entry), text) || text.empty() || text.size() > 63 ||
        !isPlainBmpText(text)) {
        text.assign(1, u'\u25A1');  // an entry the boundary cannot carry keeps its place
    }
    out.text = text;
    out.reading = keys_;
    out.intercode = text;
    out.source = CandidateSource::Table;
    out.flags = 0;
    return true;
}

bool TableComposer::choose(size_t index, Candidate& chosen) {
    // The candidate must be read before chosen_ is set, since the refresh after that empties both
    // lists.
    if (chosen_ || !candidate(index, chosen)) return false;
    chosen_ = true;
    dirty_ = true;
    return true;
}

bool TableComposer::undoChoice() {
    if (!chosen_) return false;
    // The keys were kept through the choice, so clearing the flag is enough to bring the
    // candidates back.
    chosen_ = false;
    dirty_ = true;
    return true;
}

}  // namespace zorath
