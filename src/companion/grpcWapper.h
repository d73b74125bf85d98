// The module's one handler of everything the companion programs send, and
// the owner of the commit queue.
//
// Commit queue: text produced on other threads (symbol pad, handwriting pad,
// dictation) is queued with setCommit(); a synthetic Pause key wakes the
// module's key handler on the fcitx thread, which takes one entry per Pause
// with getCommit(). Pause keys are sent only while the module's input method
// is current and something waits, one at a time: the next one when the
// previous was taken, again after a service period when it seems lost
// (PauseKeyPacer, under commitArrMutex_).
// A companion's text goes only to the input context that had the focus when
// the user acted, within the typing lifetime (typing_stamp.h); text that
// cannot is dropped with a log line and its sender is answered "not typed";
// text that is typed is confirmed to its sender.
// Dictation text has no such limit.
//
// Threads: the fcitx thread (setters, getCommit, wakeCommitQueue, StartServer,
// Shutdown); the server's process threads (onNotify, onResponse; one request
// of a client at a time, in order); the server's stream threads
// (onClientPresence); the service thread (svcImpl: lost Pause keys, the
// panel's "imeSelect" notice, status visibility); the recogniser keeper's
// thread, which loads the recogniser while a handwriting pad is logged in
// (recogniser_keeper.h); the dictation worker (setCommit).
// Shutdown() (also run by the destructor) stops the server and joins the
// service and keeper threads.
//
// Locks, outermost first: thesaurusMutex_, hwrAssociationMutex_,
// hwrProcessMutex_, then gnorvishMutex_ (record, host, engine, session), then
// commitArrMutex_ and reporterMutex_ (leaves). All recursive.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ImeGrpcServerMgrI.h"
#include "companionHost.h"
#include "focus_history.h"
#include "hwr_engine.h"
#include "keyInjector.h"
#include "mutex.h"
#include "pause_key_pacer.h"
#include "recogniser_keeper.h"
#include "typing_stamp.h"
#include "usageReporter.h"

struct _FcitxRime;
class Engine;
class ZorSession;
class DictionarySource;
namespace celldict {
struct Outcome;
}

// Every timing of the command handler; the module uses the defaults, tests
// shorten them.
struct GrpcWapperTimings {
    std::chrono::milliseconds servicePeriod{100};     // service loop; a Pause not taken by then is sent again
    std::chrono::milliseconds noticeRetryWait{1000};  // panel not logged in: next "imeSelect" try
    std::chrono::milliseconds typingLifetime = typing::kLifetime;  // a companion's text not typed by then: dropped
    std::chrono::milliseconds recogniserLinger{10000};  // no pad logged in for so long: the recogniser goes
};

class GrpcWapper : public GrpcServer::GrpcServerNotify {
public:
    enum _GrpcCommitType {
        GrpcCommitType_none = 0,
        GrpcCommitType_predict = 1,
        GrpcCommitType_commit = 2,
    };
    struct _GrpcCommitContext {
        std::string str;  // UTF-8
        _GrpcCommitType type = GrpcCommitType_none;
        // A companion's request: when the user acted (ms since the epoch),
        // and what the "not typed" answer goes back to. Null for dictation.
        std::shared_ptr<const ImeParamsBody> request;
        int64_t actedAtMs = 0;
    };
    // What one take found.
    enum class Take { Empty, Delivered, Dropped };
    typedef std::deque<_GrpcCommitContext> DEQ_COMMITCONTEXT;

    typedef GrpcWapperTimings Timings;

    // Starts the service thread. `server` and `keys` must outlive the handler.
    GrpcWapper(GrpcServer::ImeGrpcServerMgrI* server, KeyInjector* keys, Timings timings = Timings());
    ~GrpcWapper();
    GrpcWapper(const GrpcWapper&) = delete;
    GrpcWapper& operator=(const GrpcWapper&) = delete;

    // Starts the companion server with this handler and the server flag
    // "wenlora" (and the service thread again after a Shutdown). 0 on
    // success; the server's negative result otherwise (already logged).
    int StartServer();
    // Stops the server (its port file entries go), the service and keeper
    // threads, and releases the handwriting recogniser (the next pad or
    // request loads it again). Idempotent. The module calls it at unload,
    // after clearing its pointers.
    void Shutdown();

    // The module's host calls; null while there is no module (at stop).
    void setHost(CompanionHost* host);
    // Receiver of usage reports; null drops them.
    void setUsageReporter(UsageReporter* reporter);
    // Where "addRes" with an "id" downloads from; null (the default) is the
    // online-service library. `source` must outlive the handler.
    void setDictionarySource(DictionarySource* source);
    void setZorEngineInst(Engine* engine);
    void setZorSession(ZorSession* session);
    // The module's record while its input method is current, null while
    // another one is; `label` only names the caller in the log.
    void setGlobalIme(_FcitxRime* record, const char* label = "");
    _FcitxRime* getGlobalIme();

    void setCommit(const std::string& text);
    void setCommit(const _GrpcCommitContext& context);
    // Takes the oldest entry that may be typed into `focus`, the input
    // context the Pause key reached (the module's key handler): Delivered
    // with `context` filled; Dropped when only entries meant for another
    // field or too old were there (answered and gone); Empty, `context`
    // left alone, when nothing waited.
    Take takeCommit(_GrpcCommitContext& context, FocusHistory::Focus focus);
    // takeCommit for a focus that is not known: only the age counts.
    bool getCommit(_GrpcCommitContext& context);
    // fcitx's thread: the focused input context changed (0: none has it).
    void noteFocus(FocusHistory::Focus focus);
    // The module's reset: sends one Pause when an entry waits (a Pause in
    // flight may have been lost with the focus change).
    void wakeCommitQueue();

    // GrpcServer::GrpcServerNotify
    void onNotify(ImeParamsBody& body) override;
    bool onResponse(ImeParamsBody& body) override;
    // A handwriting pad logging in loads the recogniser; the last one gone
    // releases it after the linger.
    void onClientPresence(const std::string& client, bool present) override;

    // One "imeSelect" notice with "select" = "true" to the panel; the
    // server's result (1: the panel is not logged in).
    int sendFocuxNotify();

    // The handwriting pad's "commit" and "fakekey": named editing keys are
    // pressed, any other "commit" text is queued; "fakekey" never types its
    // name as text. Called by onNotifyHwr once the recogniser is ready.
    void onHwrCommit(ImeParamsBody& body);
    void onHwrFakeKey(ImeParamsBody& body);

    // Passes the service loop has made (lets a caller wait for a pass).
    uint64_t servicePasses() const { return servicePasses_.load(); }

private:
    void startServiceThread();
    void stopServiceThread();
    void svcImpl();
    bool waitForStop(std::chrono::milliseconds period);

    // --- Dispatch (grpcWapperRoutes.cpp) ---
    // A request goes first to its client's command, then, whatever the
    // client, to a usage report of the same command.
    using Handler = void (GrpcWapper::*)(ImeParamsBody&);
    // A client's step before any of its commands: false drops the request
    // (its usage-report step still runs).
    using Admit = bool (GrpcWapper::*)(ImeParamsBody&);
    struct ClientRoute {
        const char* client;
        Admit admit;                 // null: every request is admitted
        const char* unknownCommand;  // logged for a command of no route; null: nothing
    };
    struct CommandRoute {
        const char* client;  // null: any client
        const char* command;
        Handler handle;
    };
    static const ClientRoute kClientRoutes[];
    static const CommandRoute kCommandRoutes[];
    static const CommandRoute* findCommand(const char* client, const std::string& command);

    // Symbol pad "commit" and panel "uiToggle".
    void onNotifySymbol(ImeParamsBody& body);
    void onNotifyQimpanel(ImeParamsBody& body);
    // The four usage reports; `report` runs with the reporter under
    // reporterMutex_, or not at all when there is none.
    void reportUsage(const ImeParamsBody& body,
                     const std::function<void(UsageReporter&, const std::string& name)>& report);
    void onLogStat(ImeParamsBody& body);
    void onLogOp(ImeParamsBody& body);
    void onLogMonitor(ImeParamsBody& body);
    void onLogMonitors(ImeParamsBody& body);
    // Presses the key named by `name` (see onHwrCommit); false when `name`
    // names none. `table` picks "fake_…" (commit) or plain (fakekey) names.
    bool pressNamedKey(const std::string& name, bool commitNames);
    // A typing request that is older than the lifetime is answered "not
    // typed" and false is returned; otherwise `actedAtMs` is when the user
    // acted (the arrival for a request without a stamp).
    bool typingIsFresh(const ImeParamsBody& body, int64_t& actedAtMs);
    void queueCompanionText(const ImeParamsBody& body, const std::string& text, int64_t actedAtMs);
    // Why an entry cannot be typed into `focus` now; null when it can.
    const char* undeliverableLocked(const _GrpcCommitContext& context, FocusHistory::Focus focus, int64_t nowMs) const;
    // The service thread: companion text that waited too long goes.
    void dropExpiredCommits();
    void answerNotTyped(const ImeParamsBody& request, const std::string& why);
    void answerTyped(const ImeParamsBody& request);
    // Logs and tells whether a request carries `key`.
    const std::string* requireParam(const ImeParamsBody& body, const char* key);

    void sendPause();

    // --- Handwriting pad (grpcWapperHwr.cpp) ---
    // Loads the recogniser when it is not ready (a request without a pad
    // logged in, or a failed load), then onNotifyHwr.
    bool admitHwr(ImeParamsBody& body);
    // Logs the request; false while the recogniser is not loaded.
    bool onNotifyHwr(ImeParamsBody& body);
    void onHwrProcess(ImeParamsBody& body);
    void onHwrWordAssociation(ImeParamsBody& body);
    // The recogniser: loading (retried by every request while it fails),
    // releasing, one-shot and incremental recognition, closing an open
    // incremental one. All under hwrProcessMutex_; 0 or the failing step's code.
    int InitHwrEngine();
    int releaseHwrEngine();
    int offlineHwrMode(int manner, const Inkra_RECT* rect, const std::vector<Inkra_POINT_T>& points,
                       std::vector<std::string>& candidates);
    int onlineHwrMode(int manner, const Inkra_RECT* rect, const std::vector<Inkra_POINT_T>& points,
                      std::vector<std::string>& candidates);
    int resetHwr();
    // Closes any open incremental recognition and opens a new one with
    // `manner`; `caller` names the mode in the log.
    int restartRecognition(int manner, const char* caller);
    // Answers a handwriting request: `text` is the data of a success (code
    // 0) or the errstr of a failure.
    void answerHwr(const ImeParamsBody& request, int code, const std::string& text);
    // The results document of `words`, each with its pinyin from the engine.
    std::string hwrResultsDocument(const std::vector<std::string>& words);

    // --- Category dictionaries (grpcWapperThesaurus.cpp) ---
    // Logs the request; false while there is no engine.
    bool onNotifyThesaurus(ImeParamsBody& body);
    void onAddRes(ImeParamsBody& body);
    void onDelRes(ImeParamsBody& body);

    // The answer of one "addRes" or "delRes" request, and sending it.
    celldict::Outcome addCellDict(const ImeParamsBody& body);
    celldict::Outcome removeCellDict(const ImeParamsBody& body);
    // One category dictionary into or out of the engine, under
    // gnorvishMutex_; the engine's result, -1 without an engine.
    int loadCellDict(const std::string& path);
    int unloadCellDict(const std::string& path);
    void answerThesaurus(const ImeParamsBody& request, const celldict::Outcome& outcome);

    GrpcServer::ImeGrpcServerMgrI* const server_;
    KeyInjector* const keys_;
    const Timings timings_;

    thread_mutex gnorvishMutex_;
    thread_mutex hwrProcessMutex_;
    thread_mutex hwrAssociationMutex_;
    thread_mutex thesaurusMutex_;
    _FcitxRime* gnorvish_ = nullptr;    // guarded by gnorvishMutex_
    CompanionHost* host_ = nullptr;     // guarded by gnorvishMutex_
    Engine* pZorEngine_ = nullptr;      // guarded by gnorvishMutex_
    ZorSession* sess_ = nullptr;        // guarded by gnorvishMutex_
    HwrEngine hwrEngine_;               // guarded by hwrProcessMutex_
    bool hwrReady_ = false;             // guarded by hwrProcessMutex_
    bool isStart_ = false;              // guarded by hwrProcessMutex_
    std::atomic<bool> imeCurrent_{false};  // gnorvish_ != null, readable without the lock

    std::atomic<DictionarySource*> dictionarySource_{nullptr};

    thread_mutex reporterMutex_;
    UsageReporter* reporter_ = nullptr;  // guarded by reporterMutex_

    thread_mutex commitArrMutex_;
    DEQ_COMMITCONTEXT commitArr_;                         // guarded by commitArrMutex_
    PauseKeyPacer pausePacer_;                            // guarded by commitArrMutex_
    FocusHistory focusHistory_;

    std::mutex lifeMutex_;  // StartServer / Shutdown
    bool serverStarted_ = false;

    std::atomic<uint64_t> servicePasses_{0};
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopService_ = false;  // guarded by stopMutex_
    // Loads the recogniser while a pad is logged in. Stopped by Shutdown
    // before the recogniser is released.
    RecogniserKeeper recogniserKeeper_;
    // Declared last: started by the constructor, joined before the members
    // it uses go away.
    std::thread pThread_;
};
