/*
 * Loads add-on libraries and runs the one whose key begins the typed text, once typing pauses.
 * handle() stores the request and restarts the timer on the I/O thread; when it expires,
 * handleImpl() picks the add-on and queues a command; ProcessCommand() runs the add-on on the
 * worker, stores the texts in info_ and calls wake_. info_ is shared between threads under
 * info_tmux_, whereas addonArr has no lock, so loadAddons() must be finished before the first
 * handle().
 */
#include "addon_mgr.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>

#include "addon_trust.h"
#include "vexlelog.h"
#include "sutils.h"
#include "crash_support.h"

namespace {

// "/usr/lib/x.so" gives "/usr/lib" and "x.so" gives ".". For "/x.so" the slash is at 0, and max(0,
// 1) keeps one character, so the root stays "/".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<size_t>(slash, 1));
}

// Empty when the path does not exist or cannot be resolved.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

std::shared_ptr<AddonMgr> AddonMgr::create(const AddonPaths& paths, std::function<void()> wake,
                                           std::chrono::milliseconds pause) {
    // The constructor is private, which rules out make_shared. handle() relies on
    // shared_from_this(), so a manager must not be made without a shared pointer.
    std::shared_ptr<AddonMgr> mgr(new AddonMgr(paths, std::move(wake), pause));
    mgr->start();
    return mgr;
}

// work_ keeps io_.run() from returning while no timer is pending; without it the I/O thread would
// end before the first request.
AddonMgr::AddonMgr(const AddonPaths& paths, std::function<void()> wake, std::chrono::milliseconds pause)
    : CBoostThreadEx(false, 10),
      timer_(io_),
      work_(boost::asio::make_work_guard(io_)),
      paths_(paths),
      wake_(std::move(wake)),
      pause_(pause) {}

AddonMgr::~AddonMgr() { shutdown(); }

void AddonMgr::start() {
    m_thread = std::thread([this] {
        wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
        VEXLELOG_WARN("AddonMgr::ThreadRoutine | begin");
        io_.run();
        VEXLELOG_WARN("AddonMgr::ThreadRoutine | end");
    });
}

void AddonMgr::shutdown() {
    // An explicit shutdown() is followed by the destructor's; the second call must not finalise
    // again.
    if (shutDown_) return;
    shutDown_ = true;
    work_.reset();
    io_.stop();
    if (m_thread.joinable()) {
        // The last owner may let go inside a timer handler.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
    // The order matters: the I/O thread is stopped first because it queues commands, then the
    // worker because it may be inside an add-on, and only then are the libraries closed.
    ClearCommand();
    Stop();
    unLoadAddons();
}

// Returns null, after logging the reason, for any add-on that fails a step; loadAddons() then goes
// on with the next file. The checks come before loadmod because opening a library can already run
// its code.
std::shared_ptr<_AddonInfo> AddonMgr::loadOne(const std::string& cfgPath) {
    std::string why;
    if (!addonPathTrusted(cfgPath, &why)) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | cfg[%s] refused: %s", cfgPath.c_str(), why.c_str());
        return nullptr;
    }
    auto info = std::make_shared<_AddonInfo>();
    info->cfg = std::make_shared<AddonCfg>();
    const int rc = info->cfg->loadCfg(cfgPath);
    if (rc != 0) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | parser cfg[%s] err:%d", cfgPath.c_str(), rc);
        return nullptr;
    }
    info->addonFileName = info->cfg->name();
    std::string keys = info->cfg->key();
    VEXLELOG_INFO("AddonMgr::loadAddons | parser cfg[%s] key[%s]", cfgPath.c_str(), keys.c_str());
    sp::trim_str(keys, " ;\t\r");
    sp::split_str(keys, info->addonKey, ";", true, false, false, true, false);
    // Empty keys match nothing, so an add-on needs at least one real key.
    if (std::none_of(info->addonKey.begin(), info->addonKey.end(), [](const std::string& k) { return !k.empty(); })) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | parser cfg[%s] key[%s] empty", cfgPath.c_str(), keys.c_str());
        return nullptr;
    }

    const std::string& library = info->cfg->library();
    if (!addonPlainFileName(library)) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | cfg[%s] library[%s] is not a plain file name", cfgPath.c_str(),
                   library.c_str());
        return nullptr;
    }
    const std::string libPath = realPath(paths_.libraries + "/" + library);
    // The link is resolved first, so the checks apply to the real file and to the folder it lies
    // in. The folder counts too: whoever can write there can replace the file, whatever the file's
    // own mode says.
    if (libPath.empty() || !addonPathTrusted(libPath, &why) || !addonPathTrusted(folderOf(libPath), &why)) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | cfg[%s] library[%s] refused: %s", cfgPath.c_str(), library.c_str(),
                   libPath.empty() ? "not found" : why.c_str());
        return nullptr;
    }
    info->loader = std::make_shared<AddonLoader>();
    const int loaded = info->loader->loadmod(libPath.c_str());
    if (loaded != 0) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | load cfg[%s] loadmod[%s] err:%d", cfgPath.c_str(), library.c_str(),
                   loaded);
        // A failed load may leave the library open, for example when an entry point is missing.
        info->loader->freemod();
        return nullptr;
    }
    const int init = info->loader->func_NorvishAddonInit();
    if (init != 0) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | load cfg[%s] func_NorvishAddonInit err:%d", cfgPath.c_str(), init);
        // Finit is not called after a failed Init: the add-on never enters addonArr, which is what
        // unLoadAddons() goes through.
        info->loader->freemod();
        return nullptr;
    }
    return info;
}

// Returns 0 even when the folder or single add-ons are refused; addonCount() tells how many were
// loaded. Each call appends to addonArr.
int AddonMgr::loadAddons() {
    std::string why;
    if (!addonPathTrusted(paths_.descriptions, &why)) {
        VEXLELOG_ERROR("AddonMgr::loadAddons | refused: %s", why.c_str());
        return 0;
    }
    std::vector<std::string> files;
    sp::get_file_list(paths_.descriptions.c_str(), files, "*.conf", false);
    for (const std::string& file : files)
        if (auto info = loadOne(file)) addonArr.push_back(info);
    return 0;
}

int AddonMgr::unLoadAddons() {
    for (auto& info : addonArr) {
        // Finit lies inside the library, so it must run before freemod.
        if (info->loader && info->loader->func_NorvishAddonFinit) info->loader->func_NorvishAddonFinit();
        if (info->loader) info->loader->freemod();
    }
    addonArr.clear();
    return 0;
}

int AddonMgr::handle(AddonProcessInfo info) {
    // The handlers hold a weak pointer, so a waiting timer does not keep the manager alive. The
    // two texts are copied because info is moved away below.
    std::weak_ptr<AddonMgr> weak = shared_from_this();
    const std::string py = info.py;
    const std::string hz = info.hz;
    // The timer belongs to the I/O thread; restarting it cancels the wait of
    // the previous request.
    boost::asio::post(io_, [weak, py, hz] {
        auto self = weak.lock();
        if (!self) return;
        // With a pause of 300 ms, requests at 0 and 100 ms lead to one match at 400 ms: the first
        // wait ends with an error, on which handleImpl() returns.
        self->timer_.expires_after(self->pause_);
        self->timer_.async_wait([weak, py, hz](const boost::system::error_code& ec) {
            if (auto mgr = weak.lock()) mgr->handleImpl(ec, py, hz);
        });
    });
    mutex_guard<thread_mutex> guard(info_tmux_);
    info_ = std::move(info);
    // Results of the previous request disappear at once, so getCurrenthandle() never pairs old
    // texts with a new request.
    info_.result.clear();
    return 0;
}

AddonProcessInfo AddonMgr::getCurrenthandle() {
    mutex_guard<thread_mutex> guard(info_tmux_);
    return info_;
}

void AddonMgr::handleImpl(const boost::system::error_code& ec, const std::string& py, const std::string& hz) {
    if (ec) return;
    VEXLELOG_DEBUG("AddonMgr::handleImpl | begin check py:%s, hz:%s ", py.c_str(), hz.c_str());
    // The first hit in loading order ends the search. Keys are compared by bytes: "天" has three in
    // UTF-8 and hits "天气"; a text shorter than the key does not match.
    for (const auto& addon : addonArr) {
        for (const std::string& key : addon->addonKey) {
            VEXLELOG_DEBUG("AddonMgr::handleImpl | addon:%s, key:%s ", addon->addonFileName.c_str(), key.c_str());
            // An empty key would match every text: it matches nothing.
            if (key.empty() || hz.compare(0, key.size(), key) != 0) continue;
            VEXLELOG_INFO("AddonMgr::handleImpl | hit py:%s, pz:%s, hit addon:%s, hit key:%s", py.c_str(), hz.c_str(),
                      addon->addonFileName.c_str(), key.c_str());
            // Commands still waiting belong to older texts. One that is already running goes on,
            // and ProcessCommand() drops its results when it returns.
            ClearCommand();
            PostCommand(AddonMgr_cmd_action_login, boost::shared_ptr<_AddWorkInfo>(new _AddWorkInfo{py, hz, addon}));
            return;
        }
    }
}

void AddonMgr::ProcessCommand(const CBoostThreadExCommand& cmd) {
    if (cmd.nCmd != AddonMgr_cmd_action_login) return;
    boost::shared_ptr<_AddWorkInfo> work;
    try {
        work = boost::any_cast<boost::shared_ptr<_AddWorkInfo>>(cmd.anyParam);
    } catch (const boost::bad_any_cast&) {
        return;
    }
    if (!work || !work->info || !work->info->loader) return;
    VEXLELOG_INFO("AddonMgr::ProcessCommand | py:%s, pz:%s", work->py.c_str(), work->hz.c_str());
    // Zeroed, so an add-on that reports success without filling it counts as having no results.
    norvish_addon_result result{0, nullptr};
    const int rc = work->info->loader->func_NorvishAddonHandle(work->py.c_str(), work->hz.c_str(), &result);
    if (rc != 0) {
        VEXLELOG_ERROR("AddonMgr::ProcessCommand | add[%s] func_NorvishAddonHandle(py:%s, pz:%s) err:%d",
                   work->info->addonFileName.c_str(), work->py.c_str(), work->hz.c_str(), rc);
        return;
    }
    if (result.result_num <= 0 || !result.result_arr) return;
    std::list<std::string> texts;
    // Null entries are skipped, so the list may be shorter than result_num, or even empty.
    for (int i = 0; i < result.result_num; ++i)
        if (result.result_arr[i]) texts.emplace_back(result.result_arr[i]);
    VEXLELOG_DEBUG("AddonMgr::ProcessCommand | addon[%s] func_NorvishAddonHandle(py:%s, pz:%s) result:%s",
               work->info->addonFileName.c_str(), work->py.c_str(), work->hz.c_str(),
               texts.empty() ? "" : texts.front().c_str());
    mutex_guard<thread_mutex> guard(info_tmux_);
    if (info_.hz != work->hz) return;  // a newer request came meanwhile
    info_.result = std::move(texts);
    // Runs on the worker with info_tmux_ held: other threads in handle() or getCurrenthandle()
    // wait until it returns. It may be empty, as when create() was given nullptr.
    if (wake_) wake_();
}
