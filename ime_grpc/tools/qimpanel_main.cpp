// wenlora-qimpanel: a candidate panel without a window. The module starts it
// and keeps it running; it logs in as "wenloraQimpanel", prints the module's
// "imeSelect" notices (when the state changes) and answers them, and asks the
// module to toggle Chinese/English punctuation ("uiToggle") on SIGUSR1.
//
//   wenlora-qimpanel                        run as the panel
//   wenlora-qimpanel --toggle-punctuation   ask once and exit
//
// SIGTERM, SIGINT or SIGHUP end it cleanly. It also ends when the process
// that started it (the module's fcitx) is gone, so a crashed fcitx leaves no
// panel behind.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

#include "ImeGrpcClientMgr.h"
#include "LinkOneShot.h"
#include "link_protocol.h"

namespace {

const char kCmdImeSelect[] = "imeSelect";
const char kCmdUiToggle[] = "uiToggle";
const char kPunctuationToggle[] = "/Fcitx/punc";

ImeParamsBody toggleRequest() {
    return ImeParamsBody(companion::kClientQimpanel, kCmdUiToggle, ImeGrpcParam{{"str", kPunctuationToggle}},
                         std::string(), false, 0, std::string(), false);
}

class Panel : public GrpcClient::GrpcClientNotify {
public:
    explicit Panel(GrpcClient::ImeGrpcClientMgrI* link) : link_(link) {}

    void onNotify(ImeParamsBody& body) override {
        if (body.command != kCmdImeSelect) return;
        const std::string* select = body.param("select");
        const std::string state = select ? *select : std::string();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (state == lastSelect_) return;  // the module repeats "true" every 100 ms
            lastSelect_ = state;
        }
        std::cout << "imeSelect select=" << state << std::endl;
        ImeParamsBody answer(companion::kClientQimpanel, kCmdImeSelect, body.params, std::string(), true, 0,
                             std::string(), false);
        link_->AsyncSendData(answer);
    }
    void onResponse(ImeParamsBody&) override {}
    void onConnect(std::string) override {}
    void onDisConnect(std::string) override {}

    void togglePunctuation() {
        ImeParamsBody request = toggleRequest();
        link_->AsyncSendData(request);
        std::cout << "uiToggle " << kPunctuationToggle << std::endl;
    }

private:
    GrpcClient::ImeGrpcClientMgrI* const link_;
    std::mutex mutex_;
    std::string lastSelect_;
};

int toggleOnce() {
    LinkOneShot link(companion::kClientQimpanel);
    std::string error;
    LinkOneShot::Result rc = link.connect(std::chrono::seconds(5), &error);
    if (rc == LinkOneShot::kOk) rc = link.send(toggleRequest());
    if (rc != LinkOneShot::kOk) {
        std::cerr << "wenlora-qimpanel: " << (error.empty() ? "sending failed" : error) << "\n";
        return rc;
    }
    link.close(std::chrono::seconds(5));
    return 0;
}

int runPanel() {
    // Taken first: a starter that dies while the link starts up must still be
    // noticed. Once it is gone the panel is adopted by another process; one
    // started by init itself has no starter to watch.
    const pid_t starter = getppid();

    // Signals are taken by sigwait below, never by a handler on a random thread.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ImeGrpcClientMgr* link = ImeGrpcClientMgr::instance();
    Panel panel(link);
    link->GlobalInitalizeGrpc();
    link->setNotify(&panel);
    link->NewGrpcClient(companion::kClientQimpanel);
    std::cout << "wenlora-qimpanel: running" << std::endl;

    const timespec watchPeriod{0, 250 * 1000 * 1000};
    for (;;) {
        const int sig = sigtimedwait(&signals, nullptr, &watchPeriod);
        if (sig == SIGUSR1) {
            panel.togglePunctuation();
            continue;
        }
        if (sig > 0) break;
        if (starter != 1 && getppid() != starter) {
            std::cout << "wenlora-qimpanel: the module is gone" << std::endl;
            break;
        }
    }
    link->removeNotify(&panel);
    link->Stop();
    std::cout << "wenlora-qimpanel: stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--toggle-punctuation") == 0) return toggleOnce();
    if (argc != 1) {
        std::cerr << "usage: wenlora-qimpanel [--toggle-punctuation]\n";
        return 1;
    }
    return runPanel();
}
