// Controls of the fake phonetic engine built for the core's tests. The fake
// exports the engine's 18 entry points (17 when built without
// Zor_PhoneNotation), records every call in a journal and fails on request.
//
// Its instance offers, for any non-empty key buffer, 23 candidates "w0" ...
// "w22": each covers all remaining keys except candidate 1, which covers the
// first two only (a partial choice). Readings capitalise the first key;
// internal codes are the readings in lower case. Learned words are kept as
// lines of text, which is also what it saves and loads as the user
// dictionary; a user dictionary starting with "CORRUPT" is refused.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Journal lines, each ending in "\n".
const char* FakeZor_Journal(void);
void FakeZor_ClearJournal(void);
// The named entry point (e.g. "Zor_CreateInst") returns `code` from now on;
// 0 makes it work again.
void FakeZor_Fail(const char* entryPoint, int code);
// Clears failures and the journal.
void FakeZor_Reset(void);
int FakeZor_LiveInstances(void);
int FakeZor_LiveEngines(void);

#ifdef __cplusplus
}

#include <string>
#include <vector>

// The journal's lines that begin with `prefix`, in call order.
inline std::vector<std::string> FakeZorJournalLines(const std::string& prefix) {
    std::vector<std::string> lines;
    const std::string all = FakeZor_Journal();
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        std::string line = all.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
#endif
