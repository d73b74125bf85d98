/*
 * Cuts the preedit and the preview text into typed pieces at the selection's byte offsets. The
 * layout is cleared first, so a false return leaves it empty. A range that is empty by its offsets
 * adds no piece, and the pieces run from left to right.
 */
#include "preedit_layout.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes [from, to) of `text`, clamped to its length.
std::string slice(const std::string& text, int from, int to) {
    // Negative offsets become 0 before the cast to size_t, which would turn them into huge values.
    const size_t begin = std::min(static_cast<size_t>(std::max(from, 0)), text.size());
    const size_t end = std::min(static_cast<size_t>(std::max(to, 0)), text.size());
    return end > begin ? text.substr(begin, end - begin) : std::string();
}

}  // namespace

bool layOutPreedit(const RimeContext& context, PreeditLayout& layout) {
    layout = PreeditLayout();
    if (!context.commit_text_preview) return false;
    const RimeComposition& c = context.composition;
    const std::string preedit = c.preedit ? c.preedit : "";
    const std::string preview = context.commit_text_preview;
    const int length = static_cast<int>(preedit.size());
    const int s = std::max(0, c.sel_start);
    // For 12 bytes with a selection of 3 to 20, t is 12: the window gets bytes 0 to 3 and 3 to 12,
    // and no tail.
    const int t = std::min(std::max(s, c.sel_end), length);

    layout.cursor = c.cursor_pos;
    layout.clientCursor = static_cast<int>(preview.size());
    if (s > 0) layout.window.push_back({slice(preedit, 0, s), MSG_OTHER});
    if (s < t) layout.window.push_back({slice(preedit, s, t), MSG_HIGHLIGHT | MSG_CODE});
    if (t < length) layout.window.push_back({slice(preedit, t, length), MSG_CODE});

    if (s > 0) layout.client.push_back({slice(preview, 0, s), MSG_INPUT});
    // Runs to the end of the preview, not to t: the candidate's length can differ from its
    // reading's.
    if (s < t) layout.client.push_back({slice(preview, s, static_cast<int>(preview.size())), MSG_HIGHLIGHT});
    return true;
}
