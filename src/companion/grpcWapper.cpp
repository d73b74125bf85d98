/*
 * Text from companion programs is queued here, and a simulated Pause key press prompts its
 * collection through takeCommit(), which drops what is too old or meant for another field. The
 * pad's named keys skip the queue and are pressed at once. A service thread expires waiting text,
 * repeats the Pause when the pacer asks for it, and keeps the panel and the status items in step
 * with the current input method. Where both locks are needed, gnorvishMutex_ is taken before
 * commitArrMutex_, and Pause is pressed only after commitArrMutex_ is released.
 */
#include "grpcWapper.h"

#include <malloc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "LinkLog.h"
#include "X11Fakeinput.h"
#include "link_protocol.h"
#include "link_server_loader.h"
#include "crash_support.h"
#include "text_toolkit.h"

namespace {

using companion::kCmdFakeKey;
using companion::kCmdImeSelect;

const char kPunctuationToggle[] = "/Fcitx/punc";

// Keys the handwriting pad may ask for: its "commit" names and its "fakekey"
// names, with the X keysym each presses.
struct NamedKey {
    const char* commitName;
    const char* fakeKeyName;  // null: not offered by "fakekey"
    int keysym;
};
// "fake_enter" has no "fakekey" name, so a "fakekey" request for "enter" matches no row.
const NamedKey kNamedKeys[] = {
    {"fake_left", "left", X11Fakeinput::LeftKey},
    {"fake_right", "right", X11Fakeinput::RightKey},
    {"fake_up", "up", X11Fakeinput::UpKey},
    {"fake_down", "down", X11Fakeinput::DownKey},
    {"fake_backspace", "backspace", X11Fakeinput::BackSpaceKey},
    {"fake_space", "space", X11Fakeinput::SpaceKey},
    {"fake_enter", nullptr, X11Fakeinput::ReturnKey},
};

// A leading decimal integer with an optional sign; 0 when the text does not
// start with one; clamped to the range of int.
int leadingInt(const std::string& text) {
    int value = 0;
    textkit::readLeadingInt(text, &value);
    return value;
}

// For the usage reports, which go out even when a param is missing; requireParam() is for requests
// that are dropped without it.
std::string paramOrEmpty(const ImeParamsBody& body, const char* key) {
    const std::string* value = body.param(key);
    return value ? *value : std::string();
}

}  // namespace

// The thread starts in the body, when all members are constructed, because svcImpl() uses the
// mutexes, the queue and the pacer from its first pass.
GrpcWapper::GrpcWapper(GrpcServer::ImeGrpcServerMgrI* server, KeyInjector* keys, Timings timings)
    : server_(server),
      keys_(keys),
      timings_(timings),
      pausePacer_(timings.servicePeriod),
      recogniserKeeper_([this] { InitHwrEngine(); },
                        [this] {
                            releaseHwrEngine();
                            // The recogniser's tables were freed in the pools of the
                            // threads that built them; glibc would keep that memory.
                            ::malloc_trim(0);
                        },
                        timings.recogniserLinger) {
    startServiceThread();
}

GrpcWapper::~GrpcWapper() {
    Shutdown();
    releaseHwrEngine();
}

// Can be called again: a running server gives 0 at once, and after a Shutdown() both the service
// thread and the server start anew. When the server fails to start, the service thread keeps
// running and a later call tries again.
int GrpcWapper::StartServer() {
    std::lock_guard<std::mutex> life(lifeMutex_);
    startServiceThread();
    if (serverStarted_) return 0;
    server_->setServerFlag(companion::kServerFlag);
    // Set before the server starts, so that the first request already finds its handler.
    server_->setNotify(this);
    const int rc = server_->initalize();
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::StartServer | the companion server did not start: %d", rc);
        server_->setNotify(nullptr);
        return rc;
    }
    serverStarted_ = true;
    return 0;
}

// The order matters: the process threads are joined first, then the service thread, so neither a
// request nor a service pass is running when the recogniser is released. On a repeated call,
// serverStarted_ and joinable() skip what has already stopped.
void GrpcWapper::Shutdown() {
    {
        std::lock_guard<std::mutex> life(lifeMutex_);
        if (serverStarted_) {
            server_->destroy();  // joins the process threads: no request runs after this
            server_->setNotify(nullptr);
            serverStarted_ = false;
        }
    }
    stopServiceThread();
    recogniserKeeper_.stop();
    // Here, not only at exit: by then the recogniser library may already have
    // destroyed its own state.
    releaseHwrEngine();
}

void GrpcWapper::startServiceThread() {
    if (pThread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        // Reset before the new thread exists; a flag left over from the last stop would end
        // svcImpl() after one pass.
        stopService_ = false;
    }
    pThread_ = std::thread(&GrpcWapper::svcImpl, this);
}

void GrpcWapper::stopServiceThread() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        // Set under the mutex, so the change cannot slip in between waitForStop() testing the flag
        // and going to sleep, which would lose the wake-up.
        stopService_ = true;
    }
    stopCv_.notify_all();
    if (pThread_.joinable()) pThread_.join();
}

// True when a stop was asked for, at once if that happened before the wait; false when the period
// ran out. The predicate keeps a spurious wake-up from counting as either.
bool GrpcWapper::waitForStop(std::chrono::milliseconds period) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return stopCv_.wait_for(lock, period, [this] { return stopService_; });
}

// The service loop and onNotifyQimpanel() call the host under this same lock, so this waits for
// such a call to end before the host is replaced.
void GrpcWapper::setHost(CompanionHost* host) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    host_ = host;
}

void GrpcWapper::setUsageReporter(UsageReporter* reporter) {
    mutex_guard<thread_mutex> guard(reporterMutex_);
    reporter_ = reporter;
}

void GrpcWapper::setZorEngineInst(Engine* engine) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    pZorEngine_ = engine;
}

void GrpcWapper::setZorSession(ZorSession* session) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    sess_ = session;
}

// A null record means that the input method is no longer current. Text stays queued then.
void GrpcWapper::setGlobalIme(_FcitxRime* record, const char* label) {
    bool send = false;
    {
        mutex_guard<thread_mutex> guard(gnorvishMutex_);
        LINK_LOG_INFO("GrpcWapper::setGlobalIme | record:%p, from:%s", static_cast<void*>(record), label ? label : "");
        gnorvish_ = record;
        imeCurrent_ = record != nullptr;
        // Text queued while another input method was current goes out now.
        mutex_guard<thread_mutex> queue(commitArrMutex_);
        send = pausePacer_.forNewEntry(imeCurrent_, !commitArr_.empty());
    }
    // Both locks are released by now, so whoever reacts to the key can take them.
    if (send) sendPause();
}

_FcitxRime* GrpcWapper::getGlobalIme() {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    return gnorvish_;
}

// ---- Commit queue ----

void GrpcWapper::sendPause() { keys_->sendKey(X11Fakeinput::PauseKey); }

// Without a request the text belongs to no companion: it never expires, is not tied to a field,
// and nobody is answered about it.
void GrpcWapper::setCommit(const std::string& text) {
    _GrpcCommitContext context;
    context.str = text;
    context.type = GrpcCommitType_commit;
    setCommit(context);
}

void GrpcWapper::setCommit(const _GrpcCommitContext& context) {
    bool send = false;
    {
        mutex_guard<thread_mutex> guard(commitArrMutex_);
        commitArr_.push_back(context);
        // The pacer is asked under the same lock as the push, so its decision fits the queue as it
        // stands; the key itself waits until the lock is gone.
        send = pausePacer_.forNewEntry(imeCurrent_, true);
    }
    if (send) sendPause();
}

// Gives the reason to drop the text, or null when it may be typed. The caller holds
// commitArrMutex_. An unknown focus, now or at the time the user acted, lets the text through, but
// only within its lifetime, which is checked first.
const char* GrpcWapper::undeliverableLocked(const _GrpcCommitContext& context, FocusHistory::Focus focus,
                                            int64_t nowMs) const {
    if (!context.request) return nullptr;
    if (typing::expired(context.actedAtMs, nowMs, timings_.typingLifetime)) return "its field did not take it in time";
    if (focus == FocusHistory::kUnknown) return nullptr;
    // The request's time and the focus history use different clocks, so only the age is carried
    // over: acted at 9700 and now 10000 means asking for the focus 300 ms before the steady
    // clock's now.
    const auto actedAt = std::chrono::steady_clock::now() - std::chrono::milliseconds(nowMs - context.actedAtMs);
    const FocusHistory::Focus meant = focusHistory_.focusedAt(actedAt);
    if (meant != FocusHistory::kUnknown && meant != focus) return "the field it was meant for no longer has the focus";
    return nullptr;
}

// Hands out at most one text, passing over undeliverable ones on the way. With two expired entries
// ahead of a good one the result is Delivered; Dropped means that entries were discarded and none
// was left to type; Empty means that nothing was queued.
GrpcWapper::Take GrpcWapper::takeCommit(_GrpcCommitContext& context, FocusHistory::Focus focus) {
    if (focus != FocusHistory::kUnknown) focusHistory_.note(focus);
    Take result = Take::Empty;
    bool send = false;
    // Holds the requests beyond their queue entries, so that the answers can be sent after the
    // lock is released.
    std::vector<std::pair<std::shared_ptr<const ImeParamsBody>, const char*>> dropped;
    {
        mutex_guard<thread_mutex> guard(commitArrMutex_);
        const int64_t now = typing::nowMs();
        while (!commitArr_.empty()) {
            _GrpcCommitContext front = std::move(commitArr_.front());
            commitArr_.pop_front();
            if (const char* why = undeliverableLocked(front, focus, now)) {
                dropped.emplace_back(front.request, why);
                result = Take::Dropped;
                continue;
            }
            context = std::move(front);
            result = Take::Delivered;
            break;
        }
        // One take delivers one text, so the pacer hears whether more is waiting and may ask for
        // another Pause.
        send = pausePacer_.afterTake(imeCurrent_, !commitArr_.empty());
    }
    for (const auto& d : dropped) answerNotTyped(*d.first, d.second);
    // Our caller types it now; the pad learns it was typed.
    if (result == Take::Delivered && context.request) answerTyped(*context.request);
    if (send) sendPause();
    return result;
}

// With the focus unknown the field is not compared, though expired text is still dropped. False
// covers both an empty queue and one where everything was dropped.
bool GrpcWapper::getCommit(_GrpcCommitContext& context) {
    return takeCommit(context, FocusHistory::kUnknown) == Take::Delivered;
}

void GrpcWapper::noteFocus(FocusHistory::Focus focus) { focusHistory_.note(focus); }

// Run on each service pass, so a companion gets its answer even when nobody collects the queue.
// Text without a request stays, and the order of the rest is kept.
void GrpcWapper::dropExpiredCommits() {
    std::vector<std::shared_ptr<const ImeParamsBody>> expired;
    {
        mutex_guard<thread_mutex> guard(commitArrMutex_);
        const int64_t now = typing::nowMs();
        for (auto it = commitArr_.begin(); it != commitArr_.end();) {
            if (it->request && typing::expired(it->actedAtMs, now, timings_.typingLifetime)) {
                expired.push_back(it->request);
                it = commitArr_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& request : expired) answerNotTyped(*request, "no field took it in time");
}

void GrpcWapper::answerNotTyped(const ImeParamsBody& request, const std::string& why) {
    LINK_LOG_WARN("GrpcWapper | clientname:%s, cmd:%s, not typed: %s", request.clientname.c_str(),
                  request.command.c_str(), why.c_str());
    ImeParamsBody answer = typing::notTypedAnswer(request, request.clientname, why);
    server_->AsyncSendData(answer);
}

void GrpcWapper::answerTyped(const ImeParamsBody& request) {
    LINK_LOG_DEBUG("GrpcWapper | clientname:%s, cmd:%s, typed", request.clientname.c_str(), request.command.c_str());
    ImeParamsBody answer = typing::typedAnswer(request, request.clientname);
    server_->AsyncSendData(answer);
}

// On false the companion has already been answered, and the caller just returns. `actedAtMs` is
// set either way.
bool GrpcWapper::typingIsFresh(const ImeParamsBody& body, int64_t& actedAtMs) {
    const int64_t now = typing::nowMs();
    // A stamp from the future (another clock) counts as now.
    actedAtMs = std::min(typing::actedAtMs(body, now), now);
    if (!typing::expired(actedAtMs, now, timings_.typingLifetime)) return true;
    answerNotTyped(body, "it arrived too late");
    return false;
}

void GrpcWapper::queueCompanionText(const ImeParamsBody& body, const std::string& text, int64_t actedAtMs) {
    _GrpcCommitContext context;
    context.str = text;
    context.type = GrpcCommitType_commit;
    // A copy, because the text may be taken or dropped long after the request's handler has
    // returned; the answer is then built from it.
    context.request = std::make_shared<const ImeParamsBody>(body);
    context.actedAtMs = actedAtMs;
    setCommit(context);
}

// Unlike the other questions to the pacer, this one does not depend on imeCurrent_.
void GrpcWapper::wakeCommitQueue() {
    {
        mutex_guard<thread_mutex> guard(commitArrMutex_);
        if (!pausePacer_.forWakeUp(!commitArr_.empty())) return;
    }
    sendPause();
}

// ---- Service thread ----

int GrpcWapper::sendFocuxNotify() {
    ImeParamsBody notice(companion::kClientQimpanel, kCmdImeSelect, ImeGrpcParam{{"select", "true"}}, std::string(),
                         false, 0, std::string(), false);
    const int rc = server_->AsyncSendData(notice);
    // svcImpl() acts on this code as well: a panel that is not logged in puts off the next notice.
    if (rc == GrpcServer::GrpcServerError_clientNotLogin) {
        LINK_LOG_INFO("GrpcWapper::sendFocuxNotify | the panel is not logged in");
    } else {
        LINK_LOG_DEBUG("GrpcWapper::sendFocuxNotify | ret:%d", rc);
    }
    return rc;
}

void GrpcWapper::svcImpl() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    // Set once the status items have been shown, whether or not the notice reached the panel, so
    // that leaving the input method hides them again.
    bool panelToldTrue = false;
    // While the panel is not logged in, the notice is tried once per retry
    // wait instead of holding up this loop (and the Pause resends) meanwhile.
    auto nextNoticeAt = std::chrono::steady_clock::now();
    do {
        // Before the pacer is asked, so that no Pause is pressed for text that has just expired.
        dropExpiredCommits();
        bool send = false;
        {
            mutex_guard<thread_mutex> guard(commitArrMutex_);
            send = pausePacer_.forServicePass(imeCurrent_, !commitArr_.empty());
        }
        if (send) sendPause();

        bool current = false;
        bool classic = false;
        {
            mutex_guard<thread_mutex> guard(gnorvishMutex_);
            current = gnorvish_ != nullptr;
            // Asked only while a record is set. If the user interface is another one, this pass
            // sends nothing, but panelToldTrue stays and the "false" notice still follows later.
            if (current && host_) classic = host_->isClassicUiCurrent();
        }
        const auto now = std::chrono::steady_clock::now();
        if (current) {
            if (classic) {
                if (now >= nextNoticeAt) {
                    LINK_LOG_DEBUG("GrpcWapper::svcImpl | telling the panel the input method is in use");
                    const int rc = sendFocuxNotify();
                    // After any result but "not logged in" the notice is due again on the next
                    // pass.
                    nextNoticeAt = rc == GrpcServer::GrpcServerError_clientNotLogin ? now + timings_.noticeRetryWait : now;
                }
                panelToldTrue = true;
                // The lock was not held during the send, so the host may have changed since and is
                // tested again.
                mutex_guard<thread_mutex> guard(gnorvishMutex_);
                if (host_) host_->setStatusItemsVisible(true);
            }
        } else if (panelToldTrue) {
            {
                mutex_guard<thread_mutex> guard(gnorvishMutex_);
                if (host_) host_->setStatusItemsVisible(false);
            }
            ImeParamsBody notice(companion::kClientQimpanel, kCmdImeSelect, ImeGrpcParam{{"select", "false"}},
                                 std::string(), false, 0, std::string(), false);
            const int rc = server_->AsyncSendData(notice);
            LINK_LOG_INFO("GrpcWapper::svcImpl | told the panel the input method is no longer in use, ret:%d", rc);
            panelToldTrue = false;
            // Clears a retry wait still running, so that coming back to the input method is
            // announced without delay.
            nextNoticeAt = now;
        }
        ++servicePasses_;
    } while (!waitForStop(timings_.servicePeriod));
}

// ---- Requests ----

const std::string* GrpcWapper::requireParam(const ImeParamsBody& body, const char* key) {
    const std::string* value = body.param(key);
    // Null has already been logged, so callers only return. A param that is present but empty is
    // not null and is left to the caller.
    if (!value) {
        LINK_LOG_WARN("GrpcWapper::onNotify | clientname:%s, cmd:%s, missing param \"%s\", dropped",
                      body.clientname.c_str(), body.command.c_str(), key);
    }
    return value;
}

void GrpcWapper::onNotifySymbol(ImeParamsBody& body) {
    const std::string* text = requireParam(body, "str");
    if (!text) return;
    LINK_LOG_INFO("GrpcWapper::onNotifySymbol | action:commit, clientname:%s, cmd:%s, length:%zu",
                  body.clientname.c_str(), body.command.c_str(), text->size());
    LINK_LOG_DEBUG("GrpcWapper::onNotifySymbol | text:%s", text->c_str());
    // Tested before the age, so an empty text gets no answer even when it is late.
    if (text->empty()) return;  // nothing to type; a Pause for it would only reach the application
    int64_t actedAt = 0;
    if (typingIsFresh(body, actedAt)) queueCompanionText(body, *text, actedAt);
}

void GrpcWapper::onNotifyQimpanel(ImeParamsBody& body) {
    const std::string* what = requireParam(body, "str");
    if (!what) return;
    LINK_LOG_INFO("GrpcWapper::onNotifyQimpanel | uiToggle:%s", what->c_str());
    if (*what != kPunctuationToggle) return;
    // Held across the call, so setGlobalIme() cannot replace the record while the host is being
    // handed it.
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (gnorvish_ && host_) host_->togglePunctuation(gnorvish_);
}

// Shared by the four log requests: `report` runs under reporterMutex_, so setUsageReporter()
// cannot swap the reporter in the middle of a call. This lock is separate from the record's, so a
// slow report does not hold up the input method's state.
void GrpcWapper::reportUsage(const ImeParamsBody& body,
                             const std::function<void(UsageReporter&, const std::string& name)>& report) {
    const std::string name = paramOrEmpty(body, "name");
    mutex_guard<thread_mutex> guard(reporterMutex_);
    if (!reporter_) {
        LINK_LOG_DEBUG("GrpcWapper::onUsageReport | no reporter, %s dropped", body.command.c_str());
        return;
    }
    report(*reporter_, name);
}

void GrpcWapper::onLogStat(ImeParamsBody& body) {
    reportUsage(body, [&body](UsageReporter& reporter, const std::string& name) {
        // A "count" of "12x" is reported as 12, a missing one as 0.
        reporter.statLog(name, leadingInt(paramOrEmpty(body, "count")));
    });
}

void GrpcWapper::onLogOp(ImeParamsBody& body) {
    reportUsage(body, [&body](UsageReporter& reporter, const std::string& name) {
        reporter.opLog(name, paramOrEmpty(body, "kvjson"));
    });
}

void GrpcWapper::onLogMonitor(ImeParamsBody& body) {
    reportUsage(body, [&body](UsageReporter& reporter, const std::string& name) {
        reporter.monitorLog(name, paramOrEmpty(body, "kvjson"));
    });
}

void GrpcWapper::onLogMonitors(ImeParamsBody& body) {
    reportUsage(body, [&body](UsageReporter& reporter, const std::string& name) {
        reporter.monitorLogs(name, paramOrEmpty(body, "kvjsonarr"));
    });
}

// Compares the whole name with one column of the table: "fake_left" matches only with
// `commitNames`, "left" only without. False leaves it to the caller what an unmatched name means.
bool GrpcWapper::pressNamedKey(const std::string& name, bool commitNames) {
    for (const NamedKey& key : kNamedKeys) {
        const char* keyName = commitNames ? key.commitName : key.fakeKeyName;
        if (keyName && name == keyName) {
            keys_->sendKey(key.keysym);
            return true;
        }
    }
    return false;
}

// A "commit" is either a key name or plain text: "fake_left" presses the key, while "left" is
// typed. The record lock is held throughout, and setCommit() takes the queue's lock inside it, the
// same order as in setGlobalIme().
void GrpcWapper::onHwrCommit(ImeParamsBody& body) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    const std::string* text = requireParam(body, "str");
    if (!text) return;
    int64_t actedAt = 0;
    // Checked before the key names too: a backspace that arrives late would delete something in
    // whatever field has the focus by then.
    if (!typingIsFresh(body, actedAt)) return;
    if (pressNamedKey(*text, true)) return;
    LINK_LOG_DEBUG("GrpcWapper::onHwrCommit | text:%s", text->c_str());
    if (!text->empty()) queueCompanionText(body, *text, actedAt);
}

void GrpcWapper::onHwrFakeKey(ImeParamsBody& body) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    const std::string* name = requireParam(body, "str");
    if (!name) return;
    int64_t actedAt = 0;
    if (!typingIsFresh(body, actedAt)) return;
    if (pressNamedKey(*name, false)) return;
    // An unmatched name is never typed as text here, unlike in onHwrCommit(). The warning gives
    // only its length; the name itself goes to the debug log.
    LINK_LOG_WARN("GrpcWapper::onHwrFakeKey | clientname:%s, cmd:%s, unknown key name (%zu bytes)",
                  body.clientname.c_str(), kCmdFakeKey, name->size());
    LINK_LOG_DEBUG("GrpcWapper::onHwrFakeKey | key name:%s", name->c_str());
}
