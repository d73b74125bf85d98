/*
 * Runs cloud dictation in two layers. The control checks quota and settings, requests a session
 * and starts the recorder; the wrapper posts login and session commands to its worker, which runs
 * one session on the io_context until that has no work left. Audio passes from the recorder's
 * callback to the session, or to a queue until the session exists, and answers return on the
 * worker through the callback to the commit manager. sessMutex_ covers session and settings,
 * audioMutex_ the audio route, and statusMutex_ pairs with the condition variable that stopping
 * waits on.
 */
#include "IatWBWapper.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstdio>
#include <cstring>

#include "vexlelog.h"
#include "dictationNubi.h"
#include "dictationSettings.h"
#include "iatFrames.h"
#include "root_certificates.h"
#include "translated_text.h"

using tcp = boost::asio::ip::tcp;

namespace {

constexpr int kLoginAttempts = 10;

// Names what a lookup was made for, as in "example.com:443". doLogin stores it and doSessionBegin
// compares it, so addresses found before a settings change are not used for another host or port.
std::string endpointKey(const CIatWBSess::SessParam& p) { return p.host + ":" + p.port; }

}  // namespace

IatWBWapper::IatWBWapper() : CBoostThreadEx(true, 10), settingsFile_(DictationSettings::defaultPath()) {}

// The worker uses this class's members, so it has to end here, before they are destroyed.
// Callbacks are cleared before the abort so that it reports to nobody, and stopRequested_ keeps a
// begin command already taken from the queue from making a session.
IatWBWapper::~IatWBWapper() {
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        stopRequested_ = true;
        cb_ = nullptr;
        user_data_ = nullptr;
        if (sess) {
            sess->setAnsCb(nullptr, nullptr);
            sess->abort();
        }
    }
    ClearCommand();
    // Whatever the worker runs now returns at once.
    ioc.stop();
    Stop();
}

void IatWBWapper::setSettingsFile(const std::string& file) {
    mutex_guard<thread_mutex> guard(sessMutex_);
    settingsFile_ = file;
}

// Takes effect with the next session the worker makes; a running one keeps its timing.
void IatWBWapper::setTiming(const CIatWBSess::Timing& timing) {
    mutex_guard<thread_mutex> guard(sessMutex_);
    timing_ = timing;
}

void IatWBWapper::setUsageReporter(CIatWBSess::UsageReporter reporter) {
    mutex_guard<thread_mutex> guard(sessMutex_);
    reporter_ = std::move(reporter);
}

bool IatWBWapper::refreshSettings() {
    std::string file;
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        file = settingsFile_;
    }
    // The file is read without the lock, so slow disk access does not hold up other threads. After
    // a failed load the defaults it left in settings still replace the values read earlier.
    DictationSettings settings;
    std::string error;
    if (!DictationSettings::load(file, &settings, &error))
        VEXLELOG_ERROR("IatWBWapper::refreshSettings | %s", error.c_str());
    mutex_guard<thread_mutex> guard(sessMutex_);
    wbParam.host = settings.host;
    wbParam.port = settings.port;
    wbParam.url = settings.path;
    wbParam.apiKey = settings.apiKey;
    wbParam.apiSecret = settings.apiSecret;
    wbParam.appid = settings.appId;
    caFile_ = settings.caFile;
    configured_ = settings.complete();
    if (!configured_) VEXLELOG_INFO("IatWBWapper::refreshSettings | dictation is not configured (%s)", file.c_str());
    return configured_;
}

int IatWBWapper::LoginVok() {
    if (!refreshSettings()) {
        // Nothing to resolve: dictation stays unavailable until configured.
        IatStatus expected = IatStatus_Idle;
        // Only Idle is changed, so a running session keeps its state. The exchange itself wakes
        // nobody; setStatus does, which releases waitLoggedIn.
        if (IatStatus_.compare_exchange_strong(expected, IatStatus_Stoping)) setStatus(IatStatus_Stoping);
        return 0;
    }
    PostCommand(cmd_action_login, boost::shared_ptr<int>(new int(0)));
    return 0;
}

// Resolves synchronously on the worker, without holding the lock during a lookup. The state leaves
// Idle even when each attempt failed, so waitLoggedIn says that the login is over, not that it
// succeeded.
void IatWBWapper::doLogin() {
    VEXLELOG_DEBUG("IatWBWapper::ProcessCommand | cmd_action_login");
    CIatWBSess::SessParam param;
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        param = wbParam;
    }
    tcp::resolver resolver(ioc);
    for (int attempt = 0; attempt < kLoginAttempts && !param.host.empty() && !IsStopping(); ++attempt) {
        boost::system::error_code ec;
        auto found = resolver.resolve(param.host, param.port, ec);
        if (!ec && !found.empty()) {
            mutex_guard<thread_mutex> guard(sessMutex_);
            results = found;
            resolvedFor_ = endpointKey(param);
            login_succ_ = true;
            break;
        }
        VEXLELOG_ERROR("IatWBWapper::ProcessCommand | resolver.resolve error");
    }
    // A session requested meanwhile keeps its Working state.
    IatStatus expected = IatStatus_Idle;
    if (IatStatus_.compare_exchange_strong(expected, IatStatus_Stoping)) setStatus(IatStatus_Stoping);
}

bool IatWBWapper::waitLoggedIn(std::chrono::milliseconds wait) { return waitStatusNot(IatStatus_Idle, wait); }

int IatWBWapper::sessionBegin(const char* params) {
    CIatWBSess::SessParam param;
    std::string caFile;
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        if (!configured_) {
            VEXLELOG_ERROR("IatWBWapper::sessionBegin | dictation is not configured");
            return -1;
        }
        // A second request joins the session already under way, and its parameters are ignored.
        if (isWorking()) return 0;
        param = wbParam;
        caFile = caFile_;
        stopRequested_ = false;
    }
    {
        // The queue opens before the command is posted, so blocks recorded before the worker has
        // made the session are kept. Opened afterwards, it could undo what the worker had already
        // set.
        mutex_guard<thread_mutex> guard(audioMutex_);
        audioSess_.reset();
        pendingAudio_.clear();
        audioPending_ = true;
    }
    // Working before the command is posted, so the worker's later Stoping
    // cannot be overwritten.
    setStatus(IatStatus_Working);
    auto begin = boost::shared_ptr<IatSessBegin>(new IatSessBegin{params ? params : "", param, caFile});
    PostCommand(cmd_action_sessbegin, begin);
    return 0;
}

// Copies the callback under the lock but calls it without, so a slow receiver does not block stop
// requests. It reports the end of a dictation that never got a session, hence finish is always
// true.
void IatWBWapper::deliver(const char* type, const std::string& ans) {
    IatWapperCB cb;
    void* user;
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        cb = cb_;
        user = user_data_;
    }
    if (cb) cb(type, ans.c_str(), true, user);
}

void IatWBWapper::doSessionBegin(const IatSessBegin& begin) {
    VEXLELOG_INFO("IatWBWapper::ProcessCommand | cmd_action_sessbegin sessBeginParam:%s", begin.params.c_str());
    std::string error;
    auto ctx = makeDictationTlsContext(begin.caFile, &error);
    std::shared_ptr<CIatWBSess> session;
    {
        mutex_guard<thread_mutex> guard(sessMutex_);
        // Check and creation share one lock with sessionCancel: a cancel either came first and no
        // session is made, or comes later and finds sess set.
        if (!stopRequested_ && ctx) {
            session = std::make_shared<CIatWBSess>(ioc, ctx, begin.sessParam);
            session->setTiming(timing_);
            session->setUsageReporter(reporter_);
            session->setAnsCb(cb_, user_data_);
            tcp::resolver::results_type endpoints;
            // Without a login result for this very host and port, the session is given an empty
            // endpoint list.
            if (login_succ_ && resolvedFor_ == endpointKey(begin.sessParam)) endpoints = results;
            session->run(begin.params, endpoints);
            sess = session;
        }
    }
    if (!session) {
        // Stopped before it began, or no trust anchors: the dictation ends
        // here, and the control layer hears of it like of any other end.
        if (!ctx) {
            Json::Value err;
            err["errcode"] = kIatErrTls;
            err["errmsg"] = error;
            deliver("error", iatStyledJson(err));
        } else {
            deliver("result", "");
        }
    } else {
        {
            // The lock is held until the queue is drained and audioSess_ is set, so a newly
            // recorded block cannot overtake the queued ones.
            mutex_guard<thread_mutex> guard(audioMutex_);
            for (auto& block : pendingAudio_) session->appendAudio(block->data.get(), block->len, block->last);
            pendingAudio_.clear();
            audioSess_ = session;
            audioPending_ = false;
        }
        ioc.run();
        // A context that has run out of work stays stopped, and the next run() would return at
        // once without this.
        ioc.restart();
        std::fprintf(stderr, "ioc.run() end\n");
    }
    {
        mutex_guard<thread_mutex> guard(audioMutex_);
        audioSess_.reset();
        audioPending_ = false;
        pendingAudio_.clear();
    }
    // Comes after the audio route is closed: sessionBegin accepts a new session as soon as the
    // state is not Working, and the clearing above would otherwise wipe that session's queue.
    setStatus(IatStatus_Stoping);
}

void IatWBWapper::ProcessCommand(const CBoostThreadExCommand& cmd) {
    try {
        switch (cmd.nCmd) {
        case cmd_action_login:
            doLogin();
            break;
        case cmd_action_sessbegin: {
            // The cast needs exactly the pointer type that sessionBegin posted; any other type
            // throws and ends in the handler below.
            auto begin = boost::any_cast<boost::shared_ptr<IatSessBegin>>(cmd.anyParam);
            if (begin) doSessionBegin(*begin);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        VEXLELOG_ERROR("IatWBWapper::ProcessCommand | cmd:%u, exception:%s", cmd.nCmd, e.what());
        ioc.restart();
        // Without this the state would stay Working after an exception: sessionEnd would run into
        // its time limit and later requests would start nothing.
        setStatus(IatStatus_Stoping);
    }
}

// The flag stops a session that is requested but not yet made, and stop() one that exists.
void IatWBWapper::sessionCancel() {
    mutex_guard<thread_mutex> guard(sessMutex_);
    stopRequested_ = true;
    if (sess) sess->stop();
}

int IatWBWapper::sessionEnd(std::string) {
    if (!isWorking()) return 0;
    sessionCancel();
    // Waits without sessMutex_, which the worker may need in order to finish. The limit is 5000 ms
    // unless setStopWait changed it.
    if (waitStatusNot(IatStatus_Working, stopWait_)) return 0;
    VEXLELOG_ERROR("IatWBWapper::sessionEnd | the session did not end in time, aborting it");
    mutex_guard<thread_mutex> guard(sessMutex_);
    if (sess) sess->abort();
    return -1;
}

// A block goes to the session, or into the queue as a copy while one is awaited, and is dropped
// otherwise. The result is 0 in each case.
int IatWBWapper::appendAudio(const char* data, int len, bool last) {
    mutex_guard<thread_mutex> guard(audioMutex_);
    if (audioSess_)
        audioSess_->appendAudio(data, len, last);
    else if (audioPending_ && data && len > 0)
        pendingAudio_.emplace_back(new ptr_len_block(data, len, last));
    return 0;
}

int IatWBWapper::setAnsCb(IatWapperCB cb, void* user_data) {
    VEXLELOG_INFO("IatWBWapper::setAnsCb | cb:%p, user_data:%p", reinterpret_cast<void*>(cb), user_data);
    mutex_guard<thread_mutex> guard(sessMutex_);
    cb_ = cb;
    user_data_ = user_data;
    if (sess) sess->setAnsCb(cb, user_data);
    return 0;
}

void IatWBWapper::setStatus(IatStatus status) {
    {
        // Storing under the mutex keeps a waiter from missing the wake-up between testing the
        // state and going to sleep.
        std::lock_guard<std::mutex> lock(statusMutex_);
        IatStatus_ = status;
    }
    statusChanged_.notify_all();
}

bool IatWBWapper::waitStatusNot(IatStatus status, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(statusMutex_);
    return statusChanged_.wait_for(lock, wait, [&] { return IatStatus_ != status; });
}

// ---------------------------------------------------------------------------
// The control of one module state's dictation.

namespace {

_FcitxRime* asRecord(void* arg) { return static_cast<_FcitxRime*>(arg); }

}  // namespace

IatControl::IatControl(DictationHost* host, RecordBase* recorder, QuotaStore* quota)
    : serviceQuota_(quota ? nullptr : makeNubiQuotaStore()),
      host_(host),
      recorder_(recorder ? recorder : &record),
      quota_(quota ? quota : serviceQuota_.get()),
      iatWapper(new IatWBWapper()) {
    imemgr.setHost(host);
    iatWapper->setUsageReporter(nubiReportUsage);
}

// FcitxRimeStopIat takes isIatMutex itself, so it runs before the guard. The recorder holds a
// plain pointer to the wrapper and must be detached before the wrapper goes.
IatControl::~IatControl() {
    FcitxRimeStopIat();
    mutex_guard<thread_mutex> guard(isIatMutex);
    recorder_->setAudioCb(nullptr, nullptr);
    recorder_->StopRecord();
    iatWapper.reset();  // joins the worker: no answer comes after this
    imemgr.setGlobalIme(nullptr);
    imemgr.setHost(nullptr);
}

int IatControl::FcitxRimeStartIat(void* arg) {
    mutex_guard<thread_mutex> guard(isIatMutex);
    _FcitxRime* rec = asRecord(arg);

    DictationQuota quota(*quota_);
    const DictationQuota::Decision decision = quota.check();
    if (!decision.allowed) {
        const std::string limited = "识别次数受限，请登陆";
        imemgr.setVoiceStatus(rec, limited, limited);
        imemgr.setVoiceStatus(rec, "voiceidle", "voiceidle");
        VEXLELOG_DEBUG("FcitxRimeStartIat | wenlora-voice 识别次数受限，请登陆");
        return -1;
    }
    if (iatWapper->isWorking()) return 0;
    if (!iatWapper->refreshSettings()) {
        imemgr.setVoiceStatus(rec, "voice_unavailable", tr("语音输入未配置"));
        return -1;
    }

    imemgr.setGlobalIme(rec);
    // Set before the session is requested, so that a failure at its very beginning still reaches
    // the control.
    iatWapper->setAnsCb(IatWapperCBImpl, this);
    const int language = host_ ? host_->speechLanguage() : 1;
    const std::string params = iatSessionParams(language);

    // Shown before the session is requested: an answer that ends it at
    // once must find the working state to reset.
    imemgr.setVoiceStatus(rec, "voiceworking", tr("结束Pellora语音输入"));
    const int ret = iatWapper->sessionBegin(params.c_str());
    if (ret != 0) {
        VEXLELOG_ERROR("FcitxRimeStartIat | 开始听写 sessionBegin(%s)  ret:%d", params.c_str(), ret);
        iatWapper->setAnsCb(nullptr, nullptr);
        imemgr.setGlobalIme(nullptr);
        imemgr.setVoiceStatus(rec, "sessionBegin_err", tr("sessionBegin错误"));
        VEXLELOG_ERROR("FcitxRimeStartIat | 开始听写 sessionBegin  ret:%d", ret);
        return ret;
    }
    VEXLELOG_INFO("FcitxRimeStartIat | 开始听写 sessionBegin(%s)  ret:%d", params.c_str(), ret);

    // Attached after sessionBegin has opened the queue and before recording starts, so the first
    // block has somewhere to go.
    recorder_->setAudioCb(RecordAudioCBImpl, iatWapper.get());
    if (!recorder_->StartRecord(-1)) {
        recorder_->setAudioCb(nullptr, nullptr);
        // The requested session must not wait for audio that never comes.
        iatWapper->setAnsCb(nullptr, nullptr);
        iatWapper->sessionCancel();
        imemgr.setGlobalIme(nullptr);
        imemgr.setVoiceStatus(rec, "startReord_err", tr("startReord错误"));
        VEXLELOG_ERROR("FcitxRimeStartIat | StartReord failed");
        return -1;
    }
    // Spent only now, so a refused or failed start costs nothing. With 100 stored for today,
    // check() gave left = 99, and 99 is stored here.
    quota.spend(decision);
    return 0;
}

// Recording stops first, so no new audio arrives while the session finishes. A session that
// overran the wait is only logged.
int IatControl::FcitxRimeStopIat() {
    mutex_guard<thread_mutex> guard(isIatMutex);
    if (!iatWapper || !iatWapper->isWorking()) return 0;
    recorder_->setAudioCb(nullptr, nullptr);
    recorder_->StopRecord();
    const int ret = iatWapper->sessionEnd("");
    if (ret != 0)
        VEXLELOG_ERROR("FcitxRimeStopIat | 结束听写 sessionEnd  ret:%d 结束录音", ret);
    else
        VEXLELOG_INFO("FcitxRimeStopIat | 结束听写 sessionEnd  ret:%d 结束录音", ret);
    return 0;
}

// Runs on the worker and must not take isIatMutex: FcitxRimeStopIat holds it while waiting for
// this session to end. An empty final result only closes the dictation, and an error always does.
void IatControl::IatWapperCBImpl(const char* type, const char* ans, bool finish, void* user_data) {
    IatControl* control = static_cast<IatControl*>(user_data);
    const bool isResult = type && std::strcmp(type, "result") == 0;
    if (isResult && ans && *ans) {
        VEXLELOG_DEBUG("IatWapperCBImpl | result ans_str :%s", ans);
        control->imemgr.paserResult(ans);
    } else if (type && std::strcmp(type, "error") == 0) {
        VEXLELOG_WARN("IatWapperCBImpl | error str :%s", ans ? ans : "");
        VEXLELOG_INFO("IatWapperCBImpl | error 结束听写 finish 结束录音");
        finish = true;
    }
    if (finish) {
        VEXLELOG_INFO("IatWapperCBImpl | 结束听写 finish 结束录音");
        control->recorder_->StopRecord();
        control->imemgr.endDictation();
        control->imemgr.resetUiStatus();
        control->imemgr.setGlobalIme(nullptr);
    }
}

// Never marks a block as last; the session learns of the end through its stop() instead.
void RecordAudioCBImpl(const char*, const char* data, int len, void* user_data) {
    if (auto* wrapper = static_cast<IatWBWapper*>(user_data)) wrapper->appendAudio(data, len, false);
}
