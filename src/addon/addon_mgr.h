// The add-on manager: loads the add-ons described in the description folder
// and, when told what the user is typing, waits for a pause in the requests
// (300 ms) and hands the latest text to the first add-on whose key matches
// its beginning. The results are kept for the caller, who is woken (the
// module sends its Pause key) when they arrive.
//
// Threads: the caller (handle, getCurrenthandle; the fcitx thread), the I/O
// thread (the pause timer, matching) and the command worker (the add-ons'
// entry points, one call at a time). shutdown() stops and joins both and
// finalises the add-ons; the destructor calls it.
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BoostThreadEx.h"
#include "addon_cfg.h"
#include "addon_loader.h"
#include "mutex.h"

struct _AddonInfo {
    std::string addonFileName;          // the "Name" value
    std::vector<std::string> addonKey;  // trigger keys
    std::shared_ptr<AddonCfg> cfg;
    std::shared_ptr<AddonLoader> loader;
};

typedef struct _AddonProcessInfo {
    std::string py;
    std::string hz;
    std::list<std::string> result;
} AddonProcessInfo;

struct _AddWorkInfo {
    std::string py;
    std::string hz;
    std::shared_ptr<_AddonInfo> info;
};

enum AddonMgr_cmd_action {
    AddonMgr_cmd_action_login = 1,  // run an add-on (parameter _AddWorkInfo)
    AddonMgr_cmd_action_sessbegin = 2,
};

struct AddonPaths {
    std::string descriptions = "/usr/share/norvish/addon";
    std::string libraries = "/usr/lib/norvish/addon";
};

class AddonMgr : public std::enable_shared_from_this<AddonMgr>, public CBoostThreadEx {
public:
    // The manager is owned by its shared pointer before its I/O thread starts.
    // `wake` is called when results for the latest request arrive.
    static std::shared_ptr<AddonMgr> create(const AddonPaths& paths, std::function<void()> wake,
                                            std::chrono::milliseconds pause = std::chrono::milliseconds(300));
    ~AddonMgr() override;

    int loadAddons();
    // Finalises and closes every add-on.
    int unLoadAddons();
    int handle(AddonProcessInfo info);
    AddonProcessInfo getCurrenthandle();
    void ProcessCommand(const CBoostThreadExCommand& cmd) override;
    void shutdown();
    size_t addonCount() const { return addonArr.size(); }

private:
    AddonMgr(const AddonPaths& paths, std::function<void()> wake, std::chrono::milliseconds pause);
    void start();
    void handleImpl(const boost::system::error_code& ec, const std::string& py, const std::string& hz);
    std::shared_ptr<_AddonInfo> loadOne(const std::string& cfgPath);

    std::vector<std::shared_ptr<_AddonInfo>> addonArr;  // loading order; changed only before requests
    boost::asio::io_context io_;
    boost::asio::steady_timer timer_;  // I/O thread only
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread m_thread;
    AddonProcessInfo info_;
    thread_mutex info_tmux_;  // info_
    AddonPaths paths_;
    std::function<void()> wake_;
    std::chrono::milliseconds pause_;
    bool shutDown_ = false;
};
