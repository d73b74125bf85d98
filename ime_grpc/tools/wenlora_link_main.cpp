// wenlora-link: talk to the running input-method module from a shell.
//
//   wenlora-link send --client NAME --command CMD [--param KEY=VALUE]...
//                     [--data TEXT | --data-file PATH] [--wait-answer [--time]] [--timeout SECONDS]
//   wenlora-link ping [--timeout SECONDS]
//   wenlora-link listen --client NAME [--seconds N]
//   wenlora-link queue --client NAME --command CMD [--param KEY=VALUE]... [--data TEXT] [--seconds N]
//   wenlora-link port
//
// "send --time" also prints, to standard error, the milliseconds from
// sending the request to its answer.
//
// "queue" sends the way the pads do: through the link's queue, which waits
// for the module (typing only within its lifetime), and prints whatever
// comes back within N seconds (default 10), answers made by the link
// itself included, or until the command is answered. It succeeds only when
// the message reached the module and no error answer to it came back.
//
// Exit status: 0 done, 1 bad usage, 2 no module running, 3 module not
// reachable or connection refused, 4 no answer in time, 5 sending failed
// (for "queue": the module or the link answered it with an error, such as
// text that was not typed).
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "ImeGrpcClientMgr.h"
#include "LinkOneShot.h"
#include "imeconfmgr.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  wenlora-link send --client NAME --command CMD [--param KEY=VALUE]...\n"
    "                    [--data TEXT | --data-file PATH] [--wait-answer [--time]] [--timeout SECONDS]\n"
    "  wenlora-link ping [--timeout SECONDS]\n"
    "  wenlora-link listen --client NAME [--seconds N]\n"
    "  wenlora-link queue --client NAME --command CMD [--param KEY=VALUE]... [--data TEXT] [--seconds N]\n"
    "  wenlora-link port\n";

struct Options {
    std::string verb;
    std::string client;
    std::string command;
    ImeGrpcParam params;
    std::string data;
    bool waitAnswer = false;
    bool time = false;
    int timeoutSeconds = 5;
    int seconds = 0;  // listen: 0 = until interrupted
};

int usageError(const std::string& message) {
    std::cerr << "wenlora-link: " << message << "\n" << kUsage;
    return 1;
}

bool parseSeconds(const std::string& text, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 86400) return false;
    *out = static_cast<int>(value);
    return true;
}

// 0 when parsed, otherwise the exit status of a usage error.
int parse(int argc, char** argv, Options* o) {
    if (argc < 2) return usageError("no command given");
    o->verb = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--client") {
            if (!value(&o->client)) return usageError("--client needs a name");
        } else if (arg == "--command") {
            if (!value(&o->command)) return usageError("--command needs a word");
        } else if (arg == "--param") {
            if (!value(&v) || v.find('=') == std::string::npos) return usageError("--param needs KEY=VALUE");
            const auto eq = v.find('=');
            o->params[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (arg == "--data") {
            if (!value(&o->data)) return usageError("--data needs a text");
        } else if (arg == "--data-file") {
            if (!value(&v)) return usageError("--data-file needs a path");
            std::ifstream in(v, std::ios::binary);
            if (!in) return usageError("cannot read " + v);
            o->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (arg == "--wait-answer") {
            o->waitAnswer = true;
        } else if (arg == "--time") {
            o->time = true;
        } else if (arg == "--timeout") {
            if (!value(&v) || !parseSeconds(v, &o->timeoutSeconds)) return usageError("--timeout needs seconds");
        } else if (arg == "--seconds") {
            if (!value(&v) || !parseSeconds(v, &o->seconds)) return usageError("--seconds needs a number");
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            return usageError("unknown argument " + arg);
        }
    }
    return 0;
}

int runSend(const Options& o) {
    if (o.client.empty() || o.command.empty()) return usageError("send needs --client and --command");
    const auto timeout = std::chrono::seconds(o.timeoutSeconds);
    LinkOneShot link(o.client);
    std::string error;
    LinkOneShot::Result rc = link.connect(timeout, &error);
    if (rc != LinkOneShot::kOk) {
        std::cerr << "wenlora-link: " << error << "\n";
        return rc;
    }
    const auto sent = std::chrono::steady_clock::now();
    rc = link.send(ImeParamsBody(o.client, o.command, o.params, o.data, false, 0, std::string(), false));
    if (rc != LinkOneShot::kOk) {
        std::cerr << "wenlora-link: sending failed\n";
        return rc;
    }
    if (o.waitAnswer) {
        ImeParamsBodyPtr answer = link.waitFor(o.command, timeout);
        if (!answer) {
            std::cerr << "wenlora-link: no answer to " << o.command << " within " << o.timeoutSeconds << " s\n";
            return LinkOneShot::kNoAnswer;
        }
        if (o.time) {
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
            std::fprintf(stderr, "answered in %.1f ms\n", took.count());
        }
        std::cout << describeMessage(*answer) << std::flush;
    }
    link.close(timeout);
    return 0;
}

int runPing(const Options& o) {
    LinkOneShot link("wenloraLink");
    std::string error;
    const LinkOneShot::Result rc = link.connect(std::chrono::seconds(o.timeoutSeconds), &error);
    if (rc != LinkOneShot::kOk) {
        std::cerr << "wenlora-link: " << error << "\n";
        return rc;
    }
    link.close(std::chrono::seconds(o.timeoutSeconds));
    std::cout << "the module answers on port " << ImeConfMgr::instance()->loadLocalPort() << "\n";
    return 0;
}

int runListen(const Options& o) {
    if (o.client.empty()) return usageError("listen needs --client");
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    LinkOneShot link(o.client);
    std::string error;
    const LinkOneShot::Result rc = link.connect(std::chrono::seconds(o.timeoutSeconds), &error);
    if (rc != LinkOneShot::kOk) {
        std::cerr << "wenlora-link: " << error << "\n";
        return rc;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(o.seconds);
    for (;;) {
        siginfo_t info;
        const timespec step{0, 100 * 1000 * 1000};
        if (sigtimedwait(&stop, &info, &step) > 0) break;
        if (o.seconds > 0 && std::chrono::steady_clock::now() >= end) break;
        while (ImeParamsBodyPtr body = link.waitFor("", std::chrono::milliseconds(0))) {
            std::cout << describeMessage(*body) << std::flush;
        }
    }
    link.close(std::chrono::seconds(1));
    return 0;
}

// Prints every message the link hands to its observers, and notes an error
// answer to the command sent.
class Printer : public GrpcClient::GrpcClientNotify {
public:
    explicit Printer(const std::string& command) : command_(command) {}
    void onNotify(ImeParamsBody& body) override { print(body); }
    void onResponse(ImeParamsBody& body) override {
        print(body);
        std::lock_guard<std::mutex> lock(mutex_);
        if (body.command != command_) return;
        answered_ = true;
        if (body.errcode != 0) refused_ = true;
    }
    void onConnect(std::string) override {}
    void onDisConnect(std::string) override {}

    bool refused() {
        std::lock_guard<std::mutex> lock(mutex_);
        return refused_;
    }
    // The module answers a command once, so nothing is left to wait for.
    bool answered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answered_;
    }

private:
    void print(const ImeParamsBody& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::cout << describeMessage(body) << std::flush;
    }
    const std::string command_;
    std::mutex mutex_;
    bool refused_ = false;
    bool answered_ = false;
};

int runQueue(const Options& o) {
    if (o.client.empty() || o.command.empty()) return usageError("queue needs --client and --command");
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    ImeGrpcClientMgr* link = ImeGrpcClientMgr::instance();
    Printer printer(o.command);
    link->setNotify(&printer);
    link->NewGrpcClient(o.client);
    link->GlobalInitalizeGrpc();
    ImeParamsBody body(o.client, o.command, o.params, o.data, false, 0, std::string(), false);
    if (link->AsyncSendData(body) != 0) {
        link->Stop();
        std::cerr << "wenlora-link: the link did not take the message\n";
        return LinkOneShot::kSendFailed;
    }
    // The link writes a queued message as soon as its connection is up.
    bool reached = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(o.seconds > 0 ? o.seconds : 10);
    for (;;) {
        reached = reached || link->isConnected(o.client);
        siginfo_t info;
        const timespec step{0, 100 * 1000 * 1000};
        if (reached && printer.answered()) break;
        if (sigtimedwait(&stop, &info, &step) > 0 || std::chrono::steady_clock::now() >= end) break;
    }
    link->removeNotify(&printer);
    link->Stop();
    if (!reached) {
        const bool published = ImeConfMgr::instance()->loadServerInfo().port != 0;
        std::cerr << "wenlora-link: not delivered, " << (published ? "the module cannot be reached" : "no module running")
                  << "\n";
        return published ? LinkOneShot::kRefused : LinkOneShot::kNoModule;
    }
    if (printer.refused()) {
        std::cerr << "wenlora-link: " << o.command << " was answered with an error\n";
        return LinkOneShot::kSendFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int rc = parse(argc, argv, &o)) return rc;
    if (o.verb == "send") return runSend(o);
    if (o.verb == "ping") return runPing(o);
    if (o.verb == "listen") return runListen(o);
    if (o.verb == "queue") return runQueue(o);
    if (o.verb == "port") {
        std::cout << ImeConfMgr::instance()->loadLocalPort() << "\n";
        return 0;
    }
    return usageError("unknown command " + o.verb);
}
