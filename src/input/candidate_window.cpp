/*
 * Rebuilds fcitx's input window from the typing session's context. The build clears what is shown,
 * reads the context, then fills in the cursor, both preedits and the candidates; when the engine
 * is not ready, or there is no context or layout, the window stays empty. The session lock is held
 * until the build returns, so the context is read under it throughout. Each candidate carries its
 * index on the page, which is later turned back into the key that picks it.
 */
#include "candidate_window.h"

#include <fcitx-utils/utils.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <cstdlib>
#include <cstring>

#include "deferred_window.h"
#include "module_state.h"
#include "mutex.h"
#include "norvishCfg.h"
#include "preedit_layout.h"
#include "vexlelog.h"
#include "zor_session.h"

namespace {

const char kLabels[] = "1234567890";
const int kHostPageSize = 10;

void addMessages(FcitxMessages* messages, const std::vector<PreeditPiece>& pieces) {
    for (const PreeditPiece& piece : pieces) {
        // The text is the user's: never a format string.
        FcitxMessagesAddMessageAtLast(messages, static_cast<FcitxMessageType>(piece.type), "%s",
                                      piece.text.c_str());
    }
}

void appendCandidates(FcitxRime* record, FcitxInputState* input, const RimeContext& context) {
    const RimeMenu& menu = context.menu;
    FcitxCandidateWordList* list = FcitxInputStateGetCandidateList(input);
    // The engine does the paging, so the host list holds just the engine's current page; with ten
    // to a page, up to ten candidates stay together on one host page.
    FcitxCandidateWordSetPageSize(list, kHostPageSize);
    FcitxCandidateWordSetLayoutHint(list, record->cfg.candidateLayout() == CandidateLayout::Vertical
                                              ? CLH_Vertical
                                              : CLH_Horizontal);
    for (int i = 0; i < menu.num_candidates; ++i) {
        const char* text = menu.candidates[i].text;
        FcitxCandidateWord word;
        std::memset(&word, 0, sizeof word);
        // The host's list frees the strings and the priv block of its words, so each word gets
        // heap copies of its own and none points into the context.
        word.strWord = strdup(text ? text : "");
        word.strExtra = menu.candidates[i].comment ? strdup(menu.candidates[i].comment) : nullptr;
        word.callback = record->candidateActions->choose;
        word.wordType = i == menu.highlighted_candidate_index ? MSG_FIRSTCAND : MSG_OTHER;
        word.extraType = MSG_CODE;
        word.owner = record;
        int* position = static_cast<int*>(fcitx_utils_malloc0(sizeof(int)));
        *position = i;
        word.priv = position;
        FcitxCandidateWordAppend(list, &word);
        VEXLELOG_DEBUG("FcitxRimeGetCandWords | candidate %d: %s", i, word.strWord);
    }
    FcitxCandidateWordSetChoose(list, kLabels);
    // The list holds a single page, so the host cannot tell whether there are others. Previous is
    // offered from the second page on (page_no counts from 0), next until the engine reports the
    // last page.
    FcitxCandidateWordSetOverridePaging(list, menu.page_no != 0, !menu.is_last_page, record->candidateActions->page, record,
                                        nullptr);
}

}  // namespace

INPUT_RETURN_VALUE FcitxRimeGetCandWords(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxInstance* instance = record->owner;
    FcitxInputState* input = FcitxInstanceGetInputState(instance);
    // Cleared before the early returns below, so a build that ends with an empty window also
    // counts as done and settle does not repeat it.
    deferred_window::built(record);
    mutex_guard<thread_mutex> guard(record->sess.SessionLock());
    FcitxInstanceCleanInputWindow(instance);
    RimeContext context;
    std::memset(&context, 0, sizeof context);
    if (!engineReady(record) || !record->sess.GetContext(&context)) return IRV_DISPLAY_CANDWORDS;
    PreeditLayout layout;
    if (!layOutPreedit(context, layout)) return IRV_DISPLAY_CANDWORDS;

    FcitxInputStateSetShowCursor(input, true);
    FcitxInputStateSetCursorPos(input, layout.cursor);
    FcitxInputStateSetClientCursorPos(input, layout.clientCursor);
    addMessages(FcitxInputStateGetPreedit(input), layout.window);
    addMessages(FcitxInputStateGetClientPreedit(input), layout.client);
    if (context.menu.num_candidates > 0) appendCandidates(record, input, context);
    VEXLELOG_DEBUG("FcitxRimeGetCandWords | preedit:%s, page:%d, candidates:%d",
                   context.composition.preedit ? context.composition.preedit : "", context.menu.page_no,
                   context.menu.num_candidates);
    return IRV_DISPLAY_CANDWORDS;
}

FcitxKeySym candidateLabelKey(const FcitxCandidateWord* cand) {
    const int position = cand && cand->priv ? *static_cast<const int*>(cand->priv) : -1;
    if (position < 0 || position > 9) return FcitxKey_None;
    // Label characters are ASCII, where key symbols have the same values: position 0 gives the key
    // 1, position 9 the key 0.
    return static_cast<FcitxKeySym>(kLabels[position]);
}
