/*
 * Gathers follow-up words by querying the prediction model from the most specific text to the
 * least. The queries share one result list and one set of seen words, so earlier answers keep
 * their place ahead and repeats are dropped.
 */
#include "association.h"

#include <libime/core/prediction.h>

#include <set>

#include "pinyin_backend.h"
#include "utf16_text.h"

namespace zorath {

std::vector<std::u16string> associate(PinyinBackend& backend, const std::string& context,
                                      const std::string& word) {
    std::vector<std::u16string> out;
    if (word.empty()) return out;
    std::set<std::u16string> seen;
    auto take = [&](const std::vector<std::string>& sentence) {
        for (const std::string& w : backend.prediction().predict(sentence, kMaxAssociations)) {
            std::u16string units;
            if (out.size() >= kMaxAssociations) break;
            if (!utf8ToUtf16(w, units) || units.empty() || units.size() > 63 ||
                !isPlainBmpText(units) || !seen.insert(units).second) {
                continue;
            }
            out.push_back(units);
        }
    };
    if (!context.empty()) take({context, word});
    take({word});
    auto chars = splitUtf8Chars(word);
    // Also reached when predictions came but the filter rejected them all. A one-character word is
    // left out, since it would repeat the query above.
    if (out.empty() && chars.size() > 1) take({chars.back()});
    return out;
}

}  // namespace zorath
