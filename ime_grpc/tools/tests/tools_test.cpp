// The command-line companions against a real server in this process, run as
// their own processes with the test's HOME.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "Eventually.h"
#include "ImeGrpcSvrRstMgr.h"
#include "imeconfmgr.h"
#include "RecordingNotify.h"
#include "temp_home.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the children the
// test's current environment, including HOME.
extern char** environ;

namespace {

// A child process whose standard output the test reads line by line.
class Child {
public:
    // Connects the child's standard output to a pipe. If the pipe or the spawn fails, pid_ stays
    // or becomes -1, so the destructor has no process to kill.
    explicit Child(const std::vector<std::string>& argv) {
        int out[2];
        // Close-on-exec keeps the pipe's own descriptors out of the children. The copy that dup2
        // puts on STDOUT_FILENO does not carry that flag, so it survives the exec.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now; otherwise reads here would never see the end of
        // the output.
        out_ = out[0];
    }
    ~Child() {
        // A child already collected by wait() has pid_ -1 and is skipped, so a process that later
        // reuses its id is not killed.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // The next line of output, or "" once `timeout` has passed or the output ended.
    std::string line(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // One read may bring several lines or part of one. Complete lines are served from
            // buffer_ first, and an unfinished one stays there for the next call.
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            // Recomputed in each round, so output arriving in small pieces cannot extend the total
            // wait beyond the timeout.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::string();
            pollfd fd{out_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::string();
            char chunk[256];
            const ssize_t n = ::read(out_, chunk, sizeof(chunk));
            if (n <= 0) return std::string();
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Everything up to the end of the output.
    std::string rest() {
        // Starts with what line() has read but not returned. The loop then blocks until every
        // process holding the write end has closed it.
        std::string all = buffer_;
        char chunk[256];
        ssize_t n;
        while ((n = ::read(out_, chunk, sizeof(chunk))) > 0) all.append(chunk, static_cast<size_t>(n));
        buffer_.clear();
        return all;
    }
    // Returns the exit code, or -1 when a signal ended the child. Output still in the pipe can be
    // read afterwards with line() or rest().
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Valid only until wait(), which resets pid_.
    void signal(int sig) { ::kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Runs the server inside the test process, while handler records the messages it receives from the
// tools. home is declared first, so it is set up before the server and removed after it.
class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        server.setServerFlag("wenlora");
        // Set before the server starts, so the first message already finds the handler.
        server.setNotify(&handler);
        ASSERT_EQ(server.initalize(), 0);
    }
    void TearDown() override { server.destroy(); }

    wenlora::testing::TempHome home;  // also the children's HOME
    RecordingNotify handler;
    ImeGrpcSvrRstMgr server;
};

TEST_F(Tools, LinkSendsACommit) {
    Child link({WENLORA_LINK_TOOL, "send", "--client", "wenloraSpecificSymbol", "--command", "commit", "--param",
                "str=你好"});
    EXPECT_EQ(link.wait(), 0);
    // The tool's exit does not prove that the handler has run yet, so the test waits for the
    // record before reading it.
    ASSERT_TRUE(handler.waitFor(1));
    const ImeParamsBody got = handler.bodies()[0];
    EXPECT_EQ(got.clientname, "wenloraSpecificSymbol");
    EXPECT_EQ(got.command, "commit");
    EXPECT_EQ(*got.param("str"), "你好");
}

TEST_F(Tools, LinkPrintsTheAnswerItWaitsFor) {
    // Echoes the request's name and command, so the answer goes back to the client that asked and
    // matches the command it waits for.
    handler.setOnEach([this](ImeParamsBody& request) {
        ImeParamsBody answer(request.clientname, request.command, request.params, "result", true, -1, "failed", false);
        server.AsyncSendData(answer);
    });
    Child link({WENLORA_LINK_TOOL, "send", "--client", "wenloraSpecificThesaurus", "--command", "delRes", "--data",
                "/x.bin", "--wait-answer"});
    // With "send --wait-answer" an answer with errcode -1 still gives exit code 0; the error shows
    // only in the printed line.
    EXPECT_EQ(link.wait(), 0);
    // The request had no parameters and the answer copies them, so no "param" line appears. The
    // name is the server flag, not the client name in the answer body.
    EXPECT_EQ(link.rest(),
              "clientname=wenlora command=delRes response=1 errcode=-1 errstr=failed\n"
              "data result\n");
    EXPECT_EQ(handler.bodies()[0].data, "/x.bin");
}

TEST_F(Tools, LinkReportsAMissingModule) {
    // TearDown calls destroy() again, so a second call must be harmless.
    server.destroy();
    Child ping({WENLORA_LINK_TOOL, "ping", "--timeout", "0"});
    // 2 is the value of LinkOneShot::kNoModule; the 1 below stands for wrong usage, here
    // "--client" without its value.
    EXPECT_EQ(ping.wait(), 2);
    Child usage({WENLORA_LINK_TOOL, "send", "--client"});
    EXPECT_EQ(usage.wait(), 1);
}

// "queue" succeeds only when the module got the message and did not answer
// it with an error.
TEST_F(Tools, LinkQueueSaysWhetherTheMessageWasDelivered) {
    const std::vector<std::string> commit = {WENLORA_LINK_TOOL, "queue", "--client", "wenloraSpecificSymbol",
                                             "--command", "commit", "--param", "str=好", "--seconds", "30"};
    // The module confirms typed text; the tool stops waiting at the answer.
    handler.setOnEach([this](ImeParamsBody& request) {
        ImeParamsBody answer(request.clientname, request.command, request.params, "", true, 0, "", false);
        server.AsyncSendData(answer);
    });
    {
        Child queue(commit);
        // The answer with errcode 0 ends the tool with success, well before its 30 seconds are
        // over.
        EXPECT_EQ(queue.wait(), 0);
        ASSERT_TRUE(handler.waitFor(1));
        EXPECT_EQ(*handler.bodies()[0].param("str"), "好");
    }
    handler.setOnEach([this](ImeParamsBody& request) {
        ImeParamsBody answer(request.clientname, request.command, request.params, "", true, -2,
                             "Not typed: the focus moved", false);
        server.AsyncSendData(answer);
    });
    {
        Child queue(commit);
        // Unlike "send", "queue" turns an error answer into a failing exit code, 5, and still
        // prints the answer.
        EXPECT_EQ(queue.wait(), 5) << "the module refused to type it";
        EXPECT_NE(queue.rest().find("errcode=-2"), std::string::npos);
    }
    handler.setOnEach(nullptr);

    // A port where nothing listens any more, then no port at all.
    const ImeServerInfo published = ImeConfMgr::instance()->loadServerInfo();
    // The port and token were read above, while the server was still running. Saving them again
    // after the stop publishes a port without a listener, which gives 3 (kRefused); removing the
    // entry then gives 2 (kNoModule).
    server.destroy();
    ASSERT_EQ(ImeConfMgr::instance()->saveServerInfo(published.port, published.token), 0);
    const std::vector<std::string> notice = {WENLORA_LINK_TOOL, "queue", "--client", "wenloraSpecificThesaurus",
                                             "--command", "delRes", "--seconds", "1"};
    Child dead(notice);
    EXPECT_EQ(dead.wait(), 3);
    ImeConfMgr::instance()->removeServerInfo(published.port);
    Child none(notice);
    EXPECT_EQ(none.wait(), 2);
}

TEST_F(Tools, PanelLogsInShowsNoticesAndTogglesPunctuation) {
    Child panel({QIMPANEL_TOOL});
    EXPECT_EQ(panel.line(), "wenlora-qimpanel: running");
    // A notice can be delivered only once the panel has logged in, and the "running" line may come
    // before that.
    ASSERT_TRUE(eventually([&] { return server.isLoggedIn("wenloraQimpanel"); }));

    // Three notices must give two lines and two answers, because the second "true" does not change
    // the panel's state.
    for (const char* select : {"true", "true", "false"}) {
        ImeParamsBody notice("wenloraQimpanel", "imeSelect", ImeGrpcParam{{"select", select}}, "", false, 0, "", false);
        ASSERT_EQ(server.AsyncSendData(notice), 0);
    }
    EXPECT_EQ(panel.line(), "imeSelect select=true");
    EXPECT_EQ(panel.line(), "imeSelect select=false") << "a repeated notice is shown once";
    ASSERT_TRUE(handler.waitFor(2));  // its answers
    EXPECT_TRUE(handler.bodies()[0].response);
    EXPECT_EQ(handler.bodies()[0].command, "imeSelect");

    panel.signal(SIGUSR1);
    EXPECT_EQ(panel.line(), "uiToggle /Fcitx/punc");
    ASSERT_TRUE(handler.waitFor(3));
    // Entries 0 and 1 are the answers to the notices, so the toggle request is the third. The
    // login itself is not recorded.
    const ImeParamsBody toggle = handler.bodies()[2];
    EXPECT_EQ(toggle.command, "uiToggle");
    EXPECT_EQ(*toggle.param("str"), "/Fcitx/punc");

    panel.signal(SIGTERM);
    EXPECT_EQ(panel.line(), "wenlora-qimpanel: stopped");
    EXPECT_EQ(panel.wait(), 0);
}

TEST_F(Tools, PanelEndsWhenTheProcessThatStartedItIsGone) {
    // A stand-in for fcitx: starts the panel and prints its pid.
    Child starter({"/bin/sh", "-c", std::string(QIMPANEL_TOOL) + " & echo pid=$!; wait"});
    // The panel inherits the shell's output, so both write to the same pipe and their two lines
    // may come in either order. The loop accepts both orders.
    pid_t panel = 0;
    bool running = false;
    for (int i = 0; i < 2; ++i) {
        const std::string l = starter.line();
        if (l.compare(0, 4, "pid=") == 0) panel = std::stoi(l.substr(4));
        running = running || l == "wenlora-qimpanel: running";
    }
    ASSERT_GT(panel, 0);
    ASSERT_TRUE(running);
    starter.signal(SIGKILL);  // the module's process crashes
    // Collects only the shell. The panel still holds the pipe's write end, so its last lines can
    // be read through starter.
    starter.wait();
    // The panel compares its parent's id with the one it started with about every 250 ms, so 5
    // seconds leave ample room.
    EXPECT_EQ(starter.line(std::chrono::seconds(5)), "wenlora-qimpanel: the module is gone");
    const std::string last = starter.line(std::chrono::seconds(5));
    EXPECT_EQ(last, "wenlora-qimpanel: stopped");
    // The panel is not a child of the test, so the destructor of Child would not end it. The
    // checks above use EXPECT so that this line is still reached.
    if (last != "wenlora-qimpanel: stopped") ::kill(panel, SIGKILL);  // still running: end it
}

TEST_F(Tools, PanelToggleFromTheCommandLineLeavesTheRunningPanelRegistered) {
    Child panel({QIMPANEL_TOOL});
    ASSERT_TRUE(eventually([&] { return server.isLoggedIn("wenloraQimpanel"); }));
    // A second process logs in under the same client name while the panel is connected, sends its
    // request and hangs up.
    Child once({QIMPANEL_TOOL, "--toggle-punctuation"});
    EXPECT_EQ(once.wait(), 0);
    ASSERT_TRUE(handler.waitFor(1));
    EXPECT_EQ(handler.bodies()[0].command, "uiToggle");
    // Retried until the server accepts the notice; the first success ends the loop, so one notice
    // is sent successfully.
    ASSERT_TRUE(eventually([&] {
        ImeParamsBody notice("wenloraQimpanel", "imeSelect", ImeGrpcParam{{"select", "true"}}, "", false, 0, "", false);
        return server.AsyncSendData(notice) == 0;
    }));
    // Nothing was read from the panel before, so its start line is still first in the pipe.
    EXPECT_EQ(panel.line(), "wenlora-qimpanel: running");
    EXPECT_EQ(panel.line(), "imeSelect select=true") << "the running panel still gets the notices";
}

}  // namespace
