// The binding to the phonetic engine libzorath.so, loaded at run time.
//
// `Engine` owns the library, the engine handle and the resources handed to
// it (dictionaries, learned words, custom phrases, category dictionaries).
// `EngineInst` is one composition instance; it is created and destroyed only
// through its Engine.
//
// A missing library, a missing entry point or a failed engine creation never
// crashes the module: every later call fails with -1 (nothing loaded or
// created) or -2 (no instance) without reaching the library, so the module
// keeps running and simply types no Chinese.
//
// Threads: the engine thread loads it; the fcitx thread types through the
// typing session; companion-server threads call WordToPinyin, TradToSimple,
// WordAssociation and the category-dictionary operations. Every operation,
// instance operations included, holds the engine's one recursive lock. That
// lock is innermost: nothing is called under it that takes another lock, so
// callers may hold theirs (command handler, session) around these calls.
//
// Results: 0 success; -1 not loaded or not found; -2 too small or no
// instance; -3 write failure; -4 open failure; any other value is the
// engine's own code, passed on unchanged.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_stamp.h"
#include "mutex.h"
#include "sdk/zorath_api.h"

class MappedFile;

// One resource to load: the engine's name for it, its file, its ResType.
struct ZorResource {
    std::string name;
    std::string path;
    int id = 0;
};

class Engine;

class EngineInst {
public:
    // CTRL_* step with a position (select_pos).
    int Control(ControlType type, int pos);
    // CTRL_SET_CONTENT: the text before the composition (at most 63 units,
    // up to the first line break).
    int Control(const std::string& utf8);
    int Control(const std::u16string& text);
    // One key; the label is the lower-cased key.
    int ProcessKey(char key, KeyParamType type, int pos);
    int GetAllCount(int* count);
    // Candidate `index`: text, reading, internal code and the engine's node.
    // On failure the outputs are left alone.
    int GetResult(int index, std::string& word, std::string& pinyin, std::u16string& incode,
                  WordNode& node);
    // Makes the candidates the words that follow `word`.
    int WordAssociation(const std::string& word);

private:
    friend class Engine;
    explicit EngineInst(Engine* owner);
    // The handle, or null when the instance is gone or its engine was
    // released since it was created. Call with the engine's lock held.
    ZorInstHandle* handle() const;
    int queryWord(GetResultFlag flag, int index, ResultWord* out);

    Engine* owner_;
    ZorInstHandle* pInst = nullptr;
    uint64_t generation_ = 0;
};

class Engine {
public:
    typedef std::chrono::steady_clock Clock;
    static const int PER_COUNT = 5;  // the user dictionary is saved every fifth word
    // Words learned between those saves are written once typing pauses this
    // long after the last of them, and at the latest this long after the
    // first: whatever ends the process later (a SIGTERM never reaches the
    // module's stop), they are on disk within about two seconds.
    static constexpr std::chrono::milliseconds kSaveQuiet{1000};
    static constexpr std::chrono::milliseconds kSaveLimit{1500};
    // After a failed write (a full disk, a folder made read-only) the next
    // try waits this long, so that freed space saves what is pending.
    static constexpr std::chrono::milliseconds kSaveRetry{10000};

    Engine();
    // Calls nothing in the library (see zor_engine.cpp): stop it first.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- library and engine life cycle ----
    // "<prefix>/files/bin/libzorath.so".
    static std::string DefaultLibraryPath();
    // The dlopen flags the library is opened with (also by tests that reach
    // its entry points directly).
    static int LibraryOpenFlags();
    // Opens the library and looks up all 18 entry points; 0, or -1 when the
    // library or any entry point is missing (nothing stays loaded then).
    int LoadLibrary();
    int LoadLibrary(const std::string& path);
    // Closes the library and forgets every entry point. Releases the engine
    // first when that was forgotten.
    int UnloadLibrary();
    // Creates the engine over its writable resource folder; -1 without a
    // library.
    int Init(const std::string& resourceDir);
    // Destroys the engine (instances still alive go dead with it) and saves
    // learned words not yet saved; -1 when there is no engine.
    int Release();
    bool IsReady();

    // ---- instances ----
    // Null when there is no engine or the engine refuses.
    EngineInst* NewEngineInst();
    // Frees `inst` (null is fine); the engine's result, 0 when nothing was
    // called.
    int DeleteEngineInst(EngineInst* inst);
    int SetParam(EngineInst* inst, const char* key, int value);

    // ---- utilities (companion requests) ----
    int WordToPinyin(const std::string& word, std::string& pinyin);
    int TradToSimple(const std::string& text, std::string& simplified);
    // Next-word suggestions for `word` on a temporary instance of its own;
    // no composition is touched. -1 no engine, -2 no instance, else the
    // failing step's code.
    int WordAssociation(const std::string& word, std::vector<std::string>& results, int& count);

    // ---- resources (zor_resources.cpp) ----
    // Loads the entries in order; 0, or the first failure (loading stops
    // there, earlier entries stay loaded).
    int LoadResource(const ZorResource* list, int n);
    int LoadResource(const std::vector<ZorResource>& list);
    int unLoadRes(ResType type, const std::string& name);
    // -1 unloads everything (saving learned words first); otherwise the
    // loaded resource of that type (0 when none is loaded).
    int UnloadResource(int id);
    // The category dictionary loaded from `path`; 0 when none is.
    int UnloadThesaurusResource(const std::string& path);
    // Index of the first loaded resource of that type, -1 when none.
    int findIndex(ResType type);
    // Reload the learned words or the custom phrases when their file was
    // changed by another program since it was last read or written here.
    int CheckUserdictResource();
    int CheckUsercustomResource();
    int ModifyUserdictResource(const std::u16string& word, int context);
    int ModifyCustomPhraseResource(const std::u16string& key, const std::u16string& phrase,
                                   int position);
    // Adds the phrases of a custom-phrase file; -1 when it is missing or
    // holds no text.
    int LoadCustomPhrase(const std::string& path);
    static int readFile(const std::string& path, std::string& bytes);
    // Learns a committed word (its internal code) and saves every fifth;
    // the result of that save (0 when none was due), so a full disk is seen.
    int CommitUserWord(const std::u16string& word, int context);
    // Counts one learned word and writes the dictionary on every fifth.
    int SaveUserdictResource(ResType type);
    // Writes the learned words not yet saved (module stop); 0 when none.
    int FlushUserWords();
    // Writes the learned words not yet saved when they are due (kSaveQuiet,
    // kSaveLimit, kSaveRetry above); called often by the host's timer. 0
    // when nothing was due or the write succeeded, else the write's code;
    // a failed write is tried again later.
    int SaveUserWordsWhenDue(Clock::time_point now);

    // What is loaded, in load order (for the resource tests and logs).
    std::vector<ZorResource> LoadedResources();

private:
    friend class EngineInst;
    struct Functions;
    struct LoadedRes;

    // All with the lock held.
    void forgetFunctions();
    int loadOne(const ZorResource& res);
    // Hands the engine `file`'s bytes, or `block`'s when no file is mapped.
    int loadBlock(const ZorResource& res, std::string block, MappedFile file);
    int removeEntry(size_t index);
    // Unloads what is loaded of the entry's type, then loads it from its file.
    int reloadFromFile(const ZorResource& entry, const char* caller);
    template <class Record>
    int modifyResource(ResType type, const Record& record);
    int writeUserdict();

    void* library_ = nullptr;
    std::unique_ptr<Functions> fn_;
    ZorInterface* pInterface_ = nullptr;
    // Bumped by Release: instances of an older generation are dead.
    uint64_t generation_ = 1;

    std::vector<std::unique_ptr<LoadedRes>> loaded_;
    // The learned-word and custom-phrase resources as first loaded: kept
    // even while a reload failed, so the next check can try again.
    std::unique_ptr<ZorResource> userdictEntry_;
    std::unique_ptr<ZorResource> usercustomEntry_;
    FileStamp userdictStamp_;
    FileStamp usercustomStamp_;
    int userwordCount_ = 0;   // words learned since start
    int unsavedWords_ = 0;    // learned but not yet in the file
    Clock::time_point firstUnsavedAt_;  // when the first of them was learned
    Clock::time_point lastLearnedAt_;
    Clock::time_point retryAt_;         // no save before this after a failure
    bool isLoadCustomResErr = false;

    thread_mutex lock_;
};
