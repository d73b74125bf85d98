// Cloud dictation control: the dictation wrapper (a command-queue worker
// that runs one service session at a time), the start and stop of a
// dictation with its daily quota, and the answer and audio callbacks.
//
// Life cycle, as the module's dictation link drives it:
//   first dictation:  an IatControl is made (it creates its wrapper and
//                     starts the worker), then wrapper().LoginVok().
//   reset:            if the wrapper is working, FcitxRimeStopIat().
//   voice toggle:     FcitxRimeStartIat(record) / FcitxRimeStopIat() (no
//                     trigger is registered in this build).
//   Destroy:          the control goes (it stops a dictation, stops and
//                     joins the worker).
// All of these run on the fcitx thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "BoostThreadEx.h"
#include "IatWapperI.h"
#include "dictationHost.h"
#include "dictationQuota.h"
#include "iatWBSess.h"
#include "mutex.h"
#include "record.h"
#include "speechParam.h"
#include "voiceCommitMgr.h"

enum cmd_action {
    cmd_action_login = 1,      // parameter: int 0
    cmd_action_sessbegin = 2,  // parameter: IatSessBegin
};

// What the worker needs to run one session.
struct IatSessBegin {
    std::string params;
    CIatWBSess::SessParam sessParam;
    std::string caFile;
};

class IatWBWapper : public CBoostThreadEx {
public:
    IatWBWapper();
    ~IatWBWapper() override;

    // Reads the dictation settings file again. True when the service and
    // its credentials are configured (dictation is available).
    bool refreshSettings();
    // Queues the login: resolve the service's host (up to 10 tries).
    int LoginVok();
    int LogoutVok() { return 0; }
    // Requests a session with the parameter text; returns at once. 0 when
    // requested (or one already runs), -1 when dictation is not configured.
    int sessionBegin(const char* params);
    // Asks the running session to send what is queued and finish, and waits
    // (bounded) until it has ended. 0, or -1 when the wait ran out (the
    // session is then aborted and ends on its own).
    int sessionEnd(std::string hints);
    // Like sessionEnd but does not wait.
    void sessionCancel();
    bool isWorking() const { return IatStatus_ == IatStatus_Working; }
    int appendAudio(const char* data, int len, bool last);
    int setAnsCb(IatWapperCB cb, void* user_data);
    void ProcessCommand(const CBoostThreadExCommand& cmd) override;

    // For tests and the module's own tuning.
    void setSettingsFile(const std::string& file);
    void setTiming(const CIatWBSess::Timing& timing);
    void setStopWait(std::chrono::milliseconds wait) { stopWait_ = wait; }
    void setUsageReporter(CIatWBSess::UsageReporter reporter);
    // Waits (bounded) until the login has finished; true when it did.
    bool waitLoggedIn(std::chrono::milliseconds wait);

private:
    void doLogin();
    void doSessionBegin(const IatSessBegin& begin);
    void setStatus(IatStatus status);
    bool waitStatusNot(IatStatus status, std::chrono::milliseconds wait);
    void deliver(const char* type, const std::string& ans);

    boost::asio::io_context ioc;
    CIatWBSess::SessParam wbParam;  // under sessMutex_
    std::string caFile_;            // under sessMutex_
    std::string settingsFile_;      // under sessMutex_
    bool configured_ = false;       // under sessMutex_

    // The endpoints the login found, and for which host and port.
    boost::asio::ip::tcp::resolver::results_type results;  // under sessMutex_
    std::string resolvedFor_;                               // under sessMutex_
    std::atomic<bool> login_succ_{false};

    thread_mutex sessMutex_;  // sess, cb_, user_data_, stopRequested_, settings
    std::shared_ptr<CIatWBSess> sess;
    IatWapperCB cb_ = nullptr;
    void* user_data_ = nullptr;
    bool stopRequested_ = false;
    CIatWBSess::Timing timing_;
    CIatWBSess::UsageReporter reporter_;

    // Where recorded audio goes: the session, or, until the worker has made
    // it, a queue handed to it then. A leaf lock: nothing that waits is
    // called under it (the audio thread takes it).
    thread_mutex audioMutex_;
    std::shared_ptr<CIatWBSess> audioSess_;
    VEC_CHAR_LEN_PTR pendingAudio_;
    bool audioPending_ = false;

    std::atomic<IatStatus> IatStatus_{IatStatus_Idle};
    std::mutex statusMutex_;
    std::condition_variable statusChanged_;
    std::chrono::milliseconds stopWait_{5000};
};

// The dictation of one module state: its wrapper, microphone, commit
// manager and quota.
class IatControl {
public:
    // Creates the wrapper (its worker starts) for `host`, which outlives the
    // control. `recorder` and `quota` replace the microphone and the
    // online-service library's settings (tests); null keeps the real ones.
    explicit IatControl(DictationHost* host, RecordBase* recorder = nullptr, QuotaStore* quota = nullptr);
    // Stops a running dictation, stops and joins the worker.
    ~IatControl();
    IatControl(const IatControl&) = delete;
    IatControl& operator=(const IatControl&) = delete;

    // Starts a dictation for the module record `arg`: 0 when started or
    // already running, -1 when refused (quota, not configured, recorder
    // failed).
    int FcitxRimeStartIat(void* arg);
    // Stops a running dictation (bounded wait); returns 0.
    int FcitxRimeStopIat();

    IatWBWapper& wrapper() { return *iatWapper; }

private:
    // The wrapper's answers (its worker thread); `user_data` is the control.
    static void IatWapperCBImpl(const char* type, const char* ans, bool finish, void* user_data);

    Record record;  // the microphone, unless a test replaces it
    std::unique_ptr<QuotaStore> serviceQuota_;  // the service's, unless a test replaces it
    DictationHost* host_;
    RecordBase* recorder_;
    QuotaStore* quota_;
    thread_mutex isIatMutex;  // starts and stops
    VoiceCommitMgr imemgr;
    // Declared last: its worker, which calls back into the members above,
    // is joined before they go.
    std::unique_ptr<IatWBWapper> iatWapper;
};

void RecordAudioCBImpl(const char* type, const char* data, int len, void* user_data);
