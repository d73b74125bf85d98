/*
 * Runs a real server in a temporary home and talks to it over loopback with RawStream clients,
 * while RecordingNotify records what reaches the observer. The fixture starts a server with
 * default options before each test; a test that needs others calls start() again. Server threads
 * act on their own time, so tests wait on a recorded request, an answer or a polled condition
 * before they check. Handlers set with setOnEach run on the server's process threads.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "Eventually.h"
#include "ImeGrpcSvr.h"
#include "ImeGrpcSvrRstMgr.h"
#include "RawStream.h"
#include "RecordingNotify.h"
#include "imeconfmgr.h"
#include "temp_home.h"

using wenlora::testing::TempHome;
using wenlora::testing::fileExists;

namespace {

ImeParamsBody message(const std::string& name, const std::string& command, const std::string& data = std::string(),
                      bool response = false) {
    return ImeParamsBody(name, command, ImeGrpcParam(), data, response, 0, std::string(), false);
}

ServerOptions withProcessThreads(int n) {
    ServerOptions options;
    options.processThreads = n;
    return options;
}

class Server : public ::testing::Test {
protected:
    void SetUp() override { start(ServerOptions()); }
    // A test may have stopped the server already, so destroy() has to bear a second call.
    void TearDown() override {
        if (server) server->destroy();
    }

    void start(ServerOptions options) {
        // SetUp has already started one server, so a test's own start() replaces it.
        if (server) server->destroy();
        // Shorter than the default 500 ms, to keep the stop quick when a client does not read.
        options.stream.closeDrain = std::chrono::milliseconds(200);
        server = std::make_unique<ImeGrpcSvrRstMgr>(options);
        server->setServerFlag("wenlora");
        // Set before the start so that no event goes unrecorded.
        server->setNotify(&notify);
        ASSERT_EQ(server->initalize(), 0);
        // Readable only after initalize(), which publishes it; streams opened later present this
        // token.
        token = ImeConfMgr::instance()->loadServerInfo().token;
    }

    std::unique_ptr<RawStream> stream(bool read = true) {
        return std::make_unique<RawStream>(server->port(), &token, read);
    }
    std::unique_ptr<RawStream> loggedIn(const std::string& name) {
        auto s = stream();
        EXPECT_TRUE(s->send(name, "login"));
        // A login gets no answer of its own, so its effect is polled.
        EXPECT_TRUE(eventually([&] { return server->isLoggedIn(name); }));
        return s;
    }
    // A second stream logging in under a name another stream holds.
    std::unique_ptr<RawStream> loggedInAgain(const std::string& name) {
        auto s = stream();
        EXPECT_TRUE(s->send(name, "login"));
        // isLoggedIn() is already true through the older stream and proves nothing here. One
        // stream's messages are handled in order, so an answered heartbeat shows that the login
        // before it was handled.
        EXPECT_TRUE(s->send(name, "heartbeat"));
        Wenlora::WenloraParam answer;
        EXPECT_TRUE(s->next(&answer)) << "answered only once its login was handled";
        return s;
    }
    int sendTo(const std::string& name, const std::string& data = std::string()) {
        ImeParamsBody body = message(name, "notice", data);
        return server->AsyncSendData(body);
    }

    // Members are destroyed in reverse order: the server goes before the observer its threads call
    // and before the home its files are in.
    TempHome home;
    RecordingNotify notify;
    std::unique_ptr<ImeGrpcSvrRstMgr> server;
    std::string token;
};

TEST_F(Server, PublishesPortAndTokenPrivatelyAndRemovesThemOnStop) {
    const std::string path = ImeConfMgr::instance()->getImeCfgPath();
    const ImeServerInfo info = ImeConfMgr::instance()->loadServerInfo();
    EXPECT_EQ(info.port, server->port());
    // 32 random bytes, two hex digits each.
    EXPECT_EQ(info.token.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask leaves out the file type bits; 0600 lets only the owner read the token.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    server->destroy();
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(server->port(), 0);
}

TEST_F(Server, AnswersHeartbeatsAndKeepsLoginsFromTheObserver) {
    auto s = loggedIn("wenloraSpecificSymbol");
    ASSERT_TRUE(s->send("wenloraSpecificSymbol", "heartbeat"));
    Wenlora::WenloraParam answer;
    // The first message to arrive is the heartbeat's answer, which also shows that the login sent
    // none.
    ASSERT_TRUE(s->next(&answer));
    EXPECT_EQ(answer.clientname(), "wenlora");
    EXPECT_EQ(answer.command(), "heartbeat");
    EXPECT_TRUE(answer.response());
    EXPECT_EQ(answer.errcode(), 0);

    ASSERT_TRUE(s->send("wenloraSpecificSymbol", "commit", {{"str", "好"}}));
    ASSERT_TRUE(notify.waitFor(1));
    const auto bodies = notify.bodies();
    ASSERT_EQ(bodies.size(), 1u) << "neither login nor heartbeat reach the observer";
    EXPECT_EQ(bodies[0].command, "commit");
    EXPECT_EQ(*bodies[0].param("str"), "好");
    EXPECT_FALSE(bodies[0].flag);
}

// Every open stream holds a gRPC thread; a pad opening its stream while the
// other companions (and a few reconnecting ones) hold theirs is served.
TEST_F(Server, ManyOpenStreamsAreAllServed) {
    std::vector<std::unique_ptr<RawStream>> streams;
    // All 40 streams are open before the first heartbeat goes out, and the vector keeps them open.
    for (int i = 0; i < 40; ++i) streams.push_back(loggedIn("client" + std::to_string(i)));
    for (size_t i = 0; i < streams.size(); ++i) {
        ASSERT_TRUE(streams[i]->send("client" + std::to_string(i), "heartbeat"));
        Wenlora::WenloraParam answer;
        // On failure, waitEnd with no waiting time adds the status to the message if the stream
        // has ended, or "still open" if not.
        ASSERT_TRUE(streams[i]->next(&answer)) << "stream " << i << ": " << streams[i]->waitEnd(std::chrono::milliseconds(0)).error_message();
        EXPECT_EQ(answer.command(), "heartbeat");
    }
}

TEST_F(Server, HeartbeatWithoutLoginIsNotAnswered) {
    auto s = stream();
    ASSERT_TRUE(s->send("nobody", "heartbeat"));
    ASSERT_TRUE(s->send("nobody", "ping"));  // a request after it: handled, so the heartbeat was read
    ASSERT_TRUE(notify.waitFor(1));
    Wenlora::WenloraParam answer;
    // The reading thread dealt with the heartbeat before it passed the ping on, so an answer would
    // be on its way by now.
    EXPECT_FALSE(s->next(&answer, std::chrono::milliseconds(100)));
}

TEST_F(Server, SendToUnknownNameReturnsOne) {
    EXPECT_EQ(sendTo("nobody"), GrpcServer::GrpcServerError_clientNotLogin);
}

TEST_F(Server, AnswersReachTheLoggedInStreamUnderTheServerFlag) {
    auto s = loggedIn("wenloraSpecificHwr");
    ASSERT_EQ(sendTo("wenloraSpecificHwr", "data"), 0);
    Wenlora::WenloraParam got;
    ASSERT_TRUE(s->next(&got));
    // The answer carries the server's flag as its name, not the name of the client it is sent to.
    EXPECT_EQ(got.clientname(), "wenlora");
    EXPECT_EQ(got.command(), "notice");
    EXPECT_EQ(got.data(), "data");
}

TEST_F(Server, OneStreamKeepsItsFirstNameAndLosesItWhenClosed) {
    auto s = loggedIn("first");
    ASSERT_TRUE(s->send("second", "login"));
    ASSERT_TRUE(s->send("second", "commit", {{"str", "x"}}));  // under another name: refused
    ASSERT_TRUE(s->send("first", "commit", {{"str", "y"}}));
    // The stream is handled in order, so once "y" is recorded, the login as "second" and its "x"
    // have been dealt with. Had "x" been let through, it would be the first body.
    ASSERT_TRUE(notify.waitFor(1));
    EXPECT_FALSE(server->isLoggedIn("second"));
    ASSERT_EQ(notify.count(), 1u);
    EXPECT_EQ(*notify.bodies()[0].param("str"), "y");

    s->close();
    ASSERT_TRUE(eventually([&] { return !server->isLoggedIn("first"); }));
    EXPECT_EQ(sendTo("first"), GrpcServer::GrpcServerError_clientNotLogin);
    EXPECT_EQ(sendTo("second"), GrpcServer::GrpcServerError_clientNotLogin);
}

TEST_F(Server, TwoStreamsOneNameTheLastLoginWins) {
    auto older = loggedIn("pad");
    auto newer = loggedInAgain("pad");
    Wenlora::WenloraParam got;

    ASSERT_EQ(sendTo("pad", "1"), 0);
    ASSERT_TRUE(newer->next(&got));
    EXPECT_EQ(got.data(), "1");

    // The newer one closes: the name falls back to the stream still open.
    newer->close();
    // Polling stops at the first accepted send, so exactly one "2" is delivered. The older stream
    // must receive it first, which also shows that "1" did not go there.
    ASSERT_TRUE(eventually([&] { return sendTo("pad", "2") == 0; }));
    ASSERT_TRUE(older->next(&got));
    EXPECT_EQ(got.data(), "2");
    Wenlora::WenloraParam none;
    // No second message follows.
    EXPECT_FALSE(older->next(&none, std::chrono::milliseconds(50)));

    older->close();
    ASSERT_TRUE(eventually([&] { return !server->isLoggedIn("pad"); }));
}

TEST_F(Server, TheOlderStreamClosingKeepsTheName) {
    auto older = loggedIn("pad");
    auto newer = loggedInAgain("pad");
    Wenlora::WenloraParam got;
    // close() waits for the server's status, and createRec reports the closed stream before it
    // returns one, so the send below needs no polling.
    older->close();
    ASSERT_EQ(sendTo("pad", "3"), 0);
    ASSERT_TRUE(newer->next(&got));
    EXPECT_EQ(got.data(), "3");
}

TEST_F(Server, ANamesFirstLoginAndLastLogoutReachTheObserverInOrder) {
    auto older = loggedIn("pad");
    auto newer = loggedInAgain("pad");
    auto other = loggedIn("panel");
    older->close();
    newer->close();
    // The older stream's end gives no event because the newer one still holds the name: two "in"
    // and one "out" make three. Waiting here also fixes the order of the two "out" entries.
    ASSERT_TRUE(eventually([&] { return notify.presence().size() == 3; }));
    other->close();
    ASSERT_TRUE(eventually([&] { return notify.presence().size() == 4; }));
    const std::vector<std::string> expected{"pad in", "panel in", "pad out", "panel out"};
    EXPECT_EQ(notify.presence(), expected);

    // After the last logout, the same name counts as a first login again.
    auto back = loggedIn("pad");
    ASSERT_TRUE(eventually([&] { return notify.presence().size() == 5; }));
    EXPECT_EQ(notify.presence().back(), "pad in");
}

TEST_F(Server, StreamsWithoutTheTokenAreRefused) {
    // As long as a real token, so the refusal cannot come from the length check alone.
    const std::string wrong(64, '0');
    // A null pointer sends no token at all. The cast gives both list elements the same type, which
    // the loop needs.
    for (const std::string* presented : {static_cast<const std::string*>(nullptr), &wrong}) {
        RawStream s(server->port(), presented);
        // The results are ignored because the server may have ended the stream before these
        // writes.
        s.send("intruder", "login");
        s.send("wenloraSpecificSymbol", "commit", {{"str", "rm -rf ~\n"}});
        EXPECT_EQ(s.waitEnd().error_code(), grpc::StatusCode::UNAUTHENTICATED);
    }
    EXPECT_FALSE(server->isLoggedIn("intruder"));
    EXPECT_EQ(notify.count(), 0u);
}

TEST_F(Server, AClientThatNeverReadsDoesNotStallOthers) {
    // Every request is answered with a large body, so the writer of a client
    // that does not read soon blocks on the transport.
    notify.setOnEach([this](ImeParamsBody& request) {
        ImeParamsBody answer = message(request.clientname, request.command, std::string(256 * 1024, 'x'));
        server->AsyncSendData(answer);
    });
    // loggedIn() would open a stream that reads, so this login is done by hand.
    auto stuck = std::make_unique<RawStream>(server->port(), &token, false);
    ASSERT_TRUE(stuck->send("stuck", "login"));
    ASSERT_TRUE(eventually([&] { return server->isLoggedIn("stuck"); }));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(stuck->send("stuck", "work"));
    // 40 answers of 256 KiB make 10 MiB for a client that takes none of it, and still every
    // request gets handled: answering does not wait for the write.
    ASSERT_TRUE(notify.waitFor(40));

    auto reader = loggedIn("reader");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(reader->send("reader", "work"));
        Wenlora::WenloraParam got;
        ASSERT_TRUE(reader->next(&got)) << "answer " << i;
        EXPECT_EQ(got.data().size(), 256u * 1024);
    }
    // Stopping cancels the blocked write instead of waiting for it forever.
    server->destroy();
}

TEST_F(Server, InvalidUtf8EndsThatStreamOnly) {
    auto good = loggedIn("good");
    auto bad = loggedIn("bad");
    // The bytes FF and FE never occur in UTF-8, which protobuf demands of a string field. The
    // server's Read fails on the message and its loop ends as if the client had hung up.
    ASSERT_TRUE(bad->send("bad", std::string("\xff\xfe", 2)));
    // DEADLINE_EXCEEDED is what waitEnd returns when its own time runs out, so any other code
    // means that the stream ended.
    EXPECT_NE(bad->waitEnd().error_code(), grpc::StatusCode::DEADLINE_EXCEEDED) << "the stream ended";
    ASSERT_TRUE(eventually([&] { return !server->isLoggedIn("bad"); }));

    ASSERT_TRUE(good->send("good", "heartbeat"));
    Wenlora::WenloraParam got;
    ASSERT_TRUE(good->next(&got));
    EXPECT_EQ(got.command(), "heartbeat");
    EXPECT_EQ(notify.count(), 0u);
}

TEST_F(Server, RequestsOfOneClientAreHandledInOrder) {
    // Several process threads are needed for two requests of one client to be able to overlap at
    // all.
    start(withProcessThreads(4));
    // Handlers of different speed would swap neighbouring requests if two of
    // one client ever ran at once.
    std::atomic<bool> overlapped{false};
    std::mutex m;
    std::map<std::string, int> running;
    notify.setOnEach([&](ImeParamsBody& body) {
        {
            std::lock_guard<std::mutex> lock(m);
            // The old count is tested: above 0 means that another request of this client is still
            // in its handler.
            if (running[body.clientname]++ > 0) overlapped = true;
        }
        // One generator per thread, so the handlers share no state outside the lock. About a
        // quarter of them sleep, for up to 299 microseconds.
        thread_local std::minstd_rand rng(std::random_device{}());
        if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        std::lock_guard<std::mutex> lock(m);
        --running[body.clientname];
    });
    const int kCount = 1000;
    auto a = loggedIn("a");
    auto b = loggedIn("b");
    // The second client sends from its own thread so that the requests of both mix on the server.
    std::thread other([&] {
        for (int i = 0; i < kCount; ++i) b->send("b", "commit", {{"str", std::to_string(i)}});
    });
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(a->send("a", "commit", {{"str", std::to_string(i)}}));
    other.join();
    ASSERT_TRUE(notify.waitFor(2 * kCount, std::chrono::seconds(60)));

    std::map<std::string, int> next;
    for (const ImeParamsBody& body : notify.bodies()) {
        // A body is recorded before its handler runs, so the list shows the order of handing out.
        // Each client's counter starts at 0 and must meet "0", "1", "2" and so on, however the two
        // are interleaved.
        EXPECT_EQ(*body.param("str"), std::to_string(next[body.clientname]++)) << body.clientname;
    }
    EXPECT_EQ(next["a"], kCount);
    EXPECT_EQ(next["b"], kCount);
    server->destroy();  // the last handler may still run; it uses this test's locals
    EXPECT_FALSE(overlapped);
}

TEST_F(Server, DestroyEndsEveryThreadWithRequestsStillQueued) {
    start(withProcessThreads(2));
    std::mutex gate;
    // Locked and later unlocked by this thread, as a mutex must be released by its owner.
    gate.lock();
    notify.setOnEach([&](ImeParamsBody&) {
        std::lock_guard<std::mutex> pass(gate);  // the first requests wait here
    });
    auto a = loggedIn("a");
    auto b = loggedIn("b");
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a->send("a", "work"));
        ASSERT_TRUE(b->send("b", "work"));
    }
    // Recording comes before the handler, so the count reaches 2 even though both handlers are
    // stuck at the gate.
    ASSERT_TRUE(notify.waitFor(2));  // one request of each client is running, the rest wait
    // destroy() waits for the running handlers, and they wait for the gate; called on this thread,
    // it would never return.
    std::thread stopper([&] { server->destroy(); });
    // The streams end first; the running requests then finish and the
    // process threads end without taking on what still waits.
    EXPECT_NE(a->waitEnd().error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
    gate.unlock();
    stopper.join();
    EXPECT_EQ(server->port(), 0);
    EXPECT_EQ(server->processThreadCount(), 2);
}

// Works without the fixture, since the start itself is under test and must fail.
TEST(ServerStart, ABusyPortIsReportedNotIgnored) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the kernel picks a free one; getsockname below tells which, and
    // the listening socket keeps it occupied during the start.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

    ImeGrpcSvrRstMgr mgr;
    ImeGrpcSvr svr(&mgr, StreamLimits());
    EXPECT_EQ(svr.startGrpcServer(ntohs(addr.sin_port), 4, "token"), -1);
    ::close(fd);
}

}  // namespace
