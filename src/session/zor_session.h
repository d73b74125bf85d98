// The typing session: the state of one composition and the rules that turn
// keys into calls on one engine instance. It decides what the candidate
// window shows (GetContext) and what is committed and learned (GetCommit).
// One class, its parts by role in files of their own: life cycle
// (zor_session.cpp), keys, paging, the window record, commit and learning,
// and the input modes' rules (zor_session_<role>.cpp).
//
// The module has one session. The fcitx thread drives it with keys and
// window redraws; it never sees fcitx itself (keys are X11 key symbols, see
// zor_keys.h). Settings are read from NorvishCfg when a composition starts.
//
// Locking: every operation holds sessionLock_ (recursive) for its whole run,
// and a caller that reads the record GetContext filled holds it too, from
// the GetContext call to its last read (SessionLock()). Lock order: the
// command handler's locks, then sessionLock_, then the engine's and the
// settings' locks. WordAssociation touches no session state: it runs on a
// temporary instance of the engine and leaves the user's composition alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mutex.h"
#include "rime_context.h"
#include "zor_engine.h"
#include "zor_keys.h"

class NorvishCfg;

class ZorSession {
public:
    enum ProcessKeyResult {
        ZOR_COMMIT_RESULT = 0,      // the key selects or commits: call GetCommit
        ZOR_DISPLAY_CANDWORDS = 1,  // the key was used; redraw
        ZOR_TO_PROCESS = 2,         // the session did not use the key
        // The key ends the composition: commit what EndComposition gives,
        // then hand the key to ProcessKey again, where it meets no
        // composition (punctuation goes on as typed, a letter begins anew).
        ZOR_END_AND_PROCESS = 3,
    };
    static const size_t MAX_KEYS_SIZE = 60;

    struct resultInfo {
        std::string word;       // UTF-8 text
        std::string pinyin;     // reading, one character per key (syllable starts upper-case)
        std::u16string incode;  // engine's code of the word, used for learning
        int contextType = 0;
        int index = 0;          // position in the engine's whole list
    };

    // Reads its settings from `cfg`, which outlives it.
    explicit ZorSession(NorvishCfg* cfg);
    ~ZorSession();
    ZorSession(const ZorSession&) = delete;
    ZorSession& operator=(const ZorSession&) = delete;

    // Creates and configures the engine instance from the settings; true
    // when one exists afterwards.
    bool Init(Engine* e);
    // Ends the composition's instance and forgets the chosen words and the
    // window record (the typed keys stay).
    bool Destroy(Engine* e);
    // Back to idle; with `outside` the context text for the next
    // composition is forgotten too. Reloads changed user files.
    bool Reset(Engine* e, bool outside);
    void CheckResource(Engine* e);

    int ProcessKey(Engine* e, ZorKeySym key);
    // Fills a zeroed record; false when there is nothing to show or the
    // engine failed while building it.
    bool GetContext(RimeContext* context);
    // True when `hanzi` holds text to commit (the session reset). The words
    // chosen are learned by LearnChosen, which the caller runs once the text
    // is on its way, or else before the next key.
    bool GetCommit(Engine* e, ZorKeySym sym, std::string& hanzi);
    // Learns the words committed since the last call into the user
    // dictionary (which every fifth word saves to disk).
    void LearnChosen(Engine* e);
    // Commits the whole composition as space would, and goes on choosing the
    // first candidate for whatever the highlighted one leaves, so every key
    // is converted; keys no candidate covers are committed as typed. The
    // words are learned as one choice. True when `hanzi` holds text; the
    // session is idle afterwards.
    bool EndComposition(Engine* e, std::string& hanzi);
    // The preedit of the last record without apostrophes: what Return or a
    // lone Shift commits.
    std::string DisplayWords();
    // Next-word suggestions for a word a companion program committed.
    int WordAssociation(Engine* e, const std::string& word, std::vector<std::string>& results,
                        int& count);
    void ResetVariables();

    // Stroke keys: h 1, s 2, p 3, n 4, z 5, x 6.
    static char StrokeLetterToNumber(char letter);  // 0 for any other letter
    static char StrokeNumberToLetter(char number);  // other characters unchanged

    thread_mutex& SessionLock() { return sessionLock_; }
    std::string Keys();
    bool IsStroke();
    bool HasInstance();

private:
    struct Window;  // storage behind the record handed out last

    // Life cycle and state (zor_session.cpp).
    NorvishCfg& cfg();
    bool hasCandidates();
    bool ensureInstance(Engine* e);
    void dropComposition();
    size_t chosenPinyinLength() const;
    size_t chosenIncodeLength() const;

    // Keys (zor_session_keys.cpp).
    void BtnAToZ(char key);
    void BtnBackSpace();
    void BtnDelete();
    void BtnLeftOrRight(bool left);

    // Paging (zor_session_paging.cpp).
    void BtnPageUpOrDown(bool up);
    void BtnUpOrDown(bool up);
    int pageDirection(ZorKeySym key) const;  // -1 a page key up, 1 down, 0 none
    bool canTurnPage(int direction) const;

    // The window record (zor_session_window.cpp).
    bool buildContext(Window* w);
    std::string shownReading(const std::string& chosenReading, const std::string& candidateReading);
    void FreeContext();

    // Commit and learning (zor_session_commit.cpp).
    enum class Choice { Committed, Partial, Failed };
    Choice choose(Engine* e, size_t pageIndex, std::string& hanzi);
    std::string unconvertedKeys() const;

    // The input modes' rules (zor_session_modes.cpp).
    bool isFiveStroke();
    bool isDoublePinyin();
    bool isFullPinyin();
    bool fiveStrokeCodeFull();
    int engineMethod();  // ZOR_PARAM_METHOD for the settings and the mode
    // Five-stroke: a letter after a full code, a letter that leaves a code
    // without words, a code just typed (ProcessKey's result for each).
    int letterAfterFullCode(char key);
    int refuseCodeWithoutWords(Engine* e);
    int fiveStrokeCodeTyped();
    void enterStrokeMode(Engine* e);
    bool offersStrokeMode(int pageIndex);

    NorvishCfg* cfg_;
    std::string keys_;
    std::vector<resultInfo> sWords_;
    std::vector<resultInfo> candVec_;
    int pageNo_ = 0;
    bool isLastPage_ = false;
    int candNum_ = 5;
    int candIndex_ = 0;
    int leftOffset_ = 0;
    Window* lastContext_ = nullptr;
    int pageBtnCtl_ = 0;
    EngineInst* inst_ = nullptr;
    Engine* instOwner_ = nullptr;  // the engine inst_ came from
    bool isStroke_ = false;
    bool nextCodeKey_ = false;  // the letter GetCommit commits for also begins the next code
    std::string lastContent_;
    // Committed words not learned yet: their codes and contexts.
    std::vector<std::pair<std::u16string, int>> toLearn_;
    thread_mutex sessionLock_;
};
