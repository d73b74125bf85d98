// Five-stroke and stroke input: the keys are a code, the candidates are the
// table entries whose code starts with it. A chosen candidate always covers
// every key, so choosing ends the composition.
#pragma once

#include <string>
#include <vector>

#include "code_index.h"
#include "composer.h"

namespace zorath {

struct TableLayout {
    const CodeIndex* codes = nullptr;    // the main table
    const CodeIndex* pinyin = nullptr;   // words by pinyin, listed after the table's (or null)
    std::string keySet;                  // keys the table accepts
    char wildcard = 0;                   // key matching any one key (0: none)
    size_t maxKeys = 60;                 // longer input is refused
    CodeIndex::Order order = CodeIndex::Order::ByCode;
};

class TableComposer : public Composer {
public:
    explicit TableComposer(TableLayout layout) : layout_(std::move(layout)) {}

    bool insertKey(size_t pos, char key) override;
    bool eraseKey(size_t pos) override;
    size_t remainingKeys() const override { return chosen_ ? 0 : keys_.size(); }

    size_t candidateCount() override;
    bool candidate(size_t index, Candidate& out) override;
    bool choose(size_t index, Candidate& chosen) override;
    bool undoChoice() override;

private:
    void refresh();

    TableLayout layout_;
    std::string keys_;
    bool chosen_ = false;
    bool dirty_ = true;
    std::vector<uint32_t> tableMatches_;
    std::vector<uint32_t> pinyinMatches_;
    uint64_t codesRevision_ = 0;   // of the tables the matches were taken from
    uint64_t pinyinRevision_ = 0;
};

}  // namespace zorath
