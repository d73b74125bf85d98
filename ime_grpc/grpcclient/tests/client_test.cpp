/*
 * Runs the link manager and a single connection against servers living in the same process. The
 * Link fixture pairs a manager with a module server: what the link sends shows up in handler, and
 * what the server sends back shows up in observer. The server's port and token reach the link
 * through ImeConfMgr, which lets tests restart the server or falsify its token. Work happens on
 * background threads, so tests poll with eventually() or waitFor() under shortened timings, and
 * subclasses override timings() for one special case each.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "Eventually.h"
#include "ImeGrpcClient.h"
#include "ImeGrpcClientMgr.h"
#include "ImeGrpcSvrRstMgr.h"
#include "ImeNetMgr.h"
#include "RecordingNotify.h"
#include "imeconfmgr.h"
#include "link_protocol.h"
#include "temp_home.h"
#include "wenlora.grpc.pb.h"

using wenlora::testing::TempHome;

namespace {

// An observer that keeps everything it is told.
class Observer : public GrpcClient::GrpcClientNotify {
public:
    void onNotify(ImeParamsBody& body) override { keep(body, false); }
    void onResponse(ImeParamsBody& body) override { keep(body, true); }
    // The link calls onConnect after a failed attempt and onDisConnect before any attempt. Two
    // failures followed by a success therefore give attempts 3 and failedAttempts 2. Both counters
    // are atomic because the scan thread writes them while the test reads.
    void onConnect(std::string) override { ++failedAttempts; }
    void onDisConnect(std::string) override { ++attempts; }

    std::vector<std::pair<bool, ImeParamsBody>> messages() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns a copy, so a test can go through it while the result thread keeps adding.
        return messages_;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_.size();
    }
    std::atomic<int> attempts{0};
    std::atomic<int> failedAttempts{0};

private:
    void keep(ImeParamsBody& body, bool response) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.emplace_back(response, body);
    }
    std::mutex mutex_;
    std::vector<std::pair<bool, ImeParamsBody>> messages_;
};

// silenceLimit and typingLifetime keep their defaults, so tests that depend on silence or expiry
// use a fixture that shortens them.
LinkTimings fastTimings() {
    LinkTimings t;
    t.scanPeriod = std::chrono::milliseconds(10);
    t.connectWait = std::chrono::seconds(5);
    t.wheelUnit = std::chrono::milliseconds(10);
    t.heartbeatDelay = 5;  // every 50 ms
    t.sendRetry = std::chrono::milliseconds(10);
    return t;
}

ImeParamsBody request(const std::string& name, const std::string& command, const std::string& text = std::string()) {
    ImeGrpcParam params;
    // An empty text leaves "str" out altogether instead of sending an empty value.
    if (!text.empty()) params["str"] = text;
    return ImeParamsBody(name, command, params, std::string(), false, 0, std::string(), false);
}

class Link : public ::testing::Test {
protected:
    void SetUp() override {
        // Built in SetUp and not in a constructor, where the virtual call to timings() would not
        // reach a subclass's override.
        link = std::make_unique<ImeGrpcClientMgr>(timings());
        link->setNotify(&observer);
    }
    void TearDown() override {
        // The link stops first, so its threads no longer call the observer or reconnect while the
        // server goes away. Some tests never start a server, hence the null check.
        link->Stop();
        if (server) server->destroy();
    }
    virtual LinkTimings timings() { return fastTimings(); }

    void startServer() {
        // Called again, this replaces the running server. The same handler is attached, so its
        // recorded messages add up across restarts.
        if (server) server->destroy();
        server = std::make_unique<ImeGrpcSvrRstMgr>();
        server->setServerFlag("wenlora");
        server->setNotify(&handler);
        ASSERT_EQ(server->initalize(), 0);
    }
    void connect(const std::string& name) {
        link->NewGrpcClient(name);
        link->GlobalInitalizeGrpc();
        // Both ends must be ready: the server may read the login before the client is in the
        // link's map, or the other way round. startServer() has to come first, since server is
        // used here.
        ASSERT_TRUE(eventually([&] { return server->isLoggedIn(name) && link->isConnected(name); }));
    }
    // Sends from the module's side. With response true the body carries errcode -1 and "failed",
    // otherwise 0 and an empty text, so a test can tell that the error fields survive the trip.
    int answer(const std::string& name, const std::string& command, bool response) {
        ImeParamsBody body(name, command, ImeGrpcParam{{"k", "v"}}, "payload", response, response ? -1 : 0,
                           response ? "failed" : "", false);
        return server->AsyncSendData(body);
    }

    TempHome home;
    RecordingNotify handler;
    Observer observer;
    std::unique_ptr<ImeGrpcSvrRstMgr> server;
    std::unique_ptr<ImeGrpcClientMgr> link;
};

TEST_F(Link, LogsInAndCarriesMessagesBothWays) {
    startServer();
    connect("wenloraSpecificHwr");
    ImeParamsBody body = request("wenloraSpecificHwr", "process", "x");
    body.data = "{\"points\": []}";
    EXPECT_EQ(link->AsyncSendData(body), 0);
    ASSERT_TRUE(handler.waitFor(1));
    // The first recorded body is the request: the login that came before it is not passed to the
    // handler.
    EXPECT_EQ(handler.bodies()[0].data, "{\"points\": []}");

    ASSERT_EQ(answer("wenloraSpecificHwr", "process", false), 0);
    ASSERT_EQ(answer("wenloraSpecificHwr", "process", true), 0);
    ASSERT_TRUE(eventually([&] { return observer.count() == 2; }));
    const auto got = observer.messages();
    EXPECT_FALSE(got[0].first) << "response false goes to onNotify";
    EXPECT_TRUE(got[1].first) << "response true goes to onResponse";
    // Arriving messages carry the flag given to setServerFlag(), not the name of the client they
    // were addressed to.
    EXPECT_EQ(got[0].second.clientname, "wenlora");
    EXPECT_EQ(got[1].second.errcode, -1);
    EXPECT_EQ(got[1].second.errstr, "failed");
    EXPECT_EQ(*got[0].second.param("k"), "v");
    EXPECT_EQ(got[0].second.data, "payload");
}

TEST_F(Link, MessagesQueuedBeforeTheModuleRunsArriveInOrderAfterLogin) {
    link->NewGrpcClient("wenloraSpecificSymbol");
    link->GlobalInitalizeGrpc();
    // Two failures prove that the link is running without a module, so the messages below have to
    // wait. They are typing commands, so the server must come up within the default typing
    // lifetime.
    ASSERT_TRUE(eventually([&] { return observer.failedAttempts >= 2; })) << "no module yet: attempts fail";
    for (const char* text : {"一", "二", "三"}) {
        ImeParamsBody body = request("wenloraSpecificSymbol", "commit", text);
        EXPECT_EQ(link->AsyncSendData(body), 0);
    }
    std::atomic<bool> loggedInFirst{true};
    std::atomic<int> checked{0};
    // Checks the login at the moment each message is handled; looking afterwards would not show
    // which came first.
    handler.setOnEach([&](ImeParamsBody& body) {
        if (!server->isLoggedIn(body.clientname)) loggedInFirst = false;
        ++checked;
    });
    startServer();
    ASSERT_TRUE(handler.waitFor(3));
    const auto bodies = handler.bodies();
    EXPECT_EQ(*bodies[0].param("str"), "一");
    EXPECT_EQ(*bodies[1].param("str"), "二");
    EXPECT_EQ(*bodies[2].param("str"), "三");
    // waitFor() counts recorded bodies, not finished checks, so the test waits until all three
    // checks have run before it reads the result.
    ASSERT_TRUE(eventually([&] { return checked == 3; }));
    EXPECT_TRUE(loggedInFirst) << "the login is written before anything else";
}

class ShortTypingLink : public Link {
    LinkTimings timings() override {
        LinkTimings t = fastTimings();
        // Short enough to run out in a test, yet leaves 30 send retries of 10 ms.
        t.typingLifetime = std::chrono::milliseconds(300);
        return t;
    }
};

// No server runs at first, so all three messages are parked. After 300 ms the two typing commands
// come back as answers while "process" stays, and it is the one that arrives once the server
// starts.
TEST_F(ShortTypingLink, TypingThatCannotBeWrittenInTimeIsAnsweredAsNotTypedOtherMessagesWait) {
    link->NewGrpcClient("wenloraSpecificHwr");
    link->GlobalInitalizeGrpc();
    const int64_t before = typing::nowMs();
    for (const char* command : {"commit", "process", "fakekey"}) {
        ImeParamsBody body = request("wenloraSpecificHwr", command, "x");
        link->AsyncSendData(body);
    }
    ASSERT_TRUE(eventually([&] { return observer.count() == 2; }));
    std::vector<std::string> answered;
    for (const auto& m : observer.messages()) {
        EXPECT_TRUE(m.first) << "an answer: onResponse";
        EXPECT_EQ(m.second.errcode, typing::kErrNotTyped);
        EXPECT_EQ(*m.second.param("str"), "x") << "the request's params come back";
        EXPECT_GE(typing::actedAtMs(m.second, 0), before);
        answered.push_back(m.second.command);
    }
    // The answers keep the order in which the requests were queued.
    EXPECT_EQ(answered, (std::vector<std::string>{"commit", "fakekey"}));

    startServer();
    ASSERT_TRUE(handler.waitFor(1));
    // Sent after "process" has arrived, so the connection is up and this "commit" is written well
    // within its 300 ms.
    ImeParamsBody fresh = request("wenloraSpecificHwr", "commit", "y");
    link->AsyncSendData(fresh);
    ASSERT_TRUE(handler.waitFor(2));
    const auto bodies = handler.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].command, "process") << "only the stale typing was dropped";
    EXPECT_EQ(*bodies[1].param("str"), "y");
    EXPECT_NEAR(static_cast<double>(typing::actedAtMs(bodies[1], 0)), static_cast<double>(typing::nowMs()), 5000.0)
        << "stamped when queued";
}

TEST_F(Link, ReconnectsWhenTheModuleRestartsOnANewPort) {
    startServer();
    connect("wenloraSpecificThesaurus");
    server->destroy();
    // Waits until the link has noticed the loss before a new server is started.
    ASSERT_TRUE(eventually([&] { return !link->isConnected("wenloraSpecificThesaurus"); }));

    startServer();  // another port (or the same one with a new token)
    // This is a new server object, so a login seen here can only come from a new connection.
    ASSERT_TRUE(eventually([&] { return server->isLoggedIn("wenloraSpecificThesaurus"); }));
    ImeParamsBody body = request("wenloraSpecificThesaurus", "delRes");
    // The server may see the login before the link has installed the client; the message is then
    // parked and written a moment later.
    link->AsyncSendData(body);
    ASSERT_TRUE(handler.waitFor(1));
    EXPECT_EQ(handler.bodies()[0].command, "delRes");
}

TEST_F(Link, AStaleTokenIsRefusedUntilTheFileIsRight) {
    startServer();
    const ImeServerInfo real = ImeConfMgr::instance()->loadServerInfo();
    // The port stays right and only the token is wrong, so the attempts reach a listening server
    // and are refused there. The link loads this data again before each attempt, so saving the
    // real token further down is enough to get in.
    ASSERT_EQ(ImeConfMgr::instance()->saveServerInfo(real.port, std::string(64, 'f')), 0);
    link->NewGrpcClient("wenloraSpecificSymbol");
    link->GlobalInitalizeGrpc();
    ASSERT_TRUE(eventually([&] { return observer.failedAttempts >= 3; }));
    EXPECT_FALSE(server->isLoggedIn("wenloraSpecificSymbol"));

    ASSERT_EQ(ImeConfMgr::instance()->saveServerInfo(real.port, real.token), 0);
    ASSERT_TRUE(eventually([&] { return server->isLoggedIn("wenloraSpecificSymbol"); }));
}

TEST_F(Link, RemovedObserversAreNotCalled) {
    startServer();
    Observer other;
    link->setNotify(&other);
    connect("wenloraSpecificHwr");
    link->removeNotify(&observer);
    ASSERT_EQ(answer("wenloraSpecificHwr", "process", false), 0);
    // Observers are called in the order they were added and observer came first, so once other has
    // the message, a call to observer would already have happened.
    ASSERT_TRUE(eventually([&] { return other.count() == 1; }));
    EXPECT_EQ(observer.count(), 0u);
    // other ends with this test body while the link lives until TearDown, so it has to be removed
    // here.
    link->removeNotify(&other);
}

TEST_F(Link, AnObserverMayRemoveItselfWhileBeingCalled) {
    class SelfRemoving : public Observer {
    public:
        explicit SelfRemoving(ImeGrpcClientMgr* link) : link_(link) {}
        void onNotify(ImeParamsBody& body) override {
            Observer::onNotify(body);
            // Runs on the result thread, which already holds the observers' lock; the lock is
            // recursive, so the call does not block on itself.
            link_->removeNotify(this);
        }

    private:
        ImeGrpcClientMgr* link_;
    } self(link.get());
    startServer();
    link->setNotify(&self);
    connect("wenloraSpecificHwr");
    ASSERT_EQ(answer("wenloraSpecificHwr", "a", false), 0);
    ASSERT_EQ(answer("wenloraSpecificHwr", "b", false), 0);
    // The fixture's observer must still get both messages: a removal during a round may not cut
    // the others off.
    ASSERT_TRUE(eventually([&] { return observer.count() == 2; }));
    EXPECT_EQ(self.count(), 1u);
}

TEST_F(Link, MessagesOfUnregisteredNamesAreDroppedOthersStillGo) {
    startServer();
    connect("wenloraSpecificSymbol");
    ImeParamsBody stray = request("neverRegistered", "commit", "x");
    ImeParamsBody good = request("wenloraSpecificSymbol", "commit", "y");
    // Both go through the same queue with the stray one first; had it been delivered, it would be
    // the first body and its text "x".
    link->AsyncSendData(stray);
    link->AsyncSendData(good);
    ASSERT_TRUE(handler.waitFor(1));
    EXPECT_EQ(*handler.bodies()[0].param("str"), "y");
}

TEST_F(Link, RemovingANameClosesItsStream) {
    startServer();
    connect("wenloraSpecificSymbol");
    link->RemoveGrpcClient("wenloraSpecificSymbol");
    // An empty name must be ignored without harm.
    link->RemoveGrpcClient("");
    ASSERT_TRUE(eventually([&] { return !server->isLoggedIn("wenloraSpecificSymbol"); }));
    // The 0 shows that the removal really erased the entry, as a leftover would give 1, which the
    // second call then returns.
    EXPECT_EQ(link->NewGrpcClient("wenloraSpecificSymbol"), 0);
    EXPECT_EQ(link->NewGrpcClient("wenloraSpecificSymbol"), 1);
}

class HeartbeatLink : public Link {
    LinkTimings timings() override {
        LinkTimings t = fastTimings();
        // Leaves room for about 20 heartbeats, so a few late ones do not cause a rebuild.
        t.silenceLimit = std::chrono::milliseconds(1000);  // heartbeats come every 50 ms
        return t;
    }
};

TEST_F(HeartbeatLink, HeartbeatsKeepASilentConnectionAndNeverReachObservers) {
    startServer();
    connect("wenloraQimpanel");
    const int attemptsAfterConnect = observer.attempts;
    // Without answered heartbeats the connection would be rebuilt after one
    // second of silence, which shows as a new attempt.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    // The loop lasts two and a half silence limits, long enough for a connection without answered
    // heartbeats to be rebuilt.
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(link->isConnected("wenloraQimpanel"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A quick drop and reconnect could slip between two looks at isConnected(), but it would raise
    // this count.
    EXPECT_EQ(observer.attempts, attemptsAfterConnect);
    EXPECT_EQ(observer.count(), 0u);
    EXPECT_EQ(handler.count(), 0u);
}

class SilentLink : public Link {
    LinkTimings timings() override {
        LinkTimings t = fastTimings();
        // 1000000 units of 10 ms are 10000 s.
        t.heartbeatDelay = 1000000;           // no heartbeat in the test's life
        t.silenceLimit = std::chrono::milliseconds(100);
        return t;
    }
};

// Nothing is received after the connect, so the connection time itself starts the 100 ms. The new
// connection is just as silent and is rebuilt in turn, which is why isConnected() is polled and
// not checked once.
TEST_F(SilentLink, AConnectionSilentTooLongIsRebuilt) {
    startServer();
    connect("wenloraSpecificSymbol");
    const int attempts = observer.attempts;
    ASSERT_TRUE(eventually([&] { return observer.attempts > attempts; }));
    ASSERT_TRUE(eventually([&] { return link->isConnected("wenloraSpecificSymbol"); }));
}

TEST(ImeGrpcClient, FailsFastWhereNothingListensAndSendsNothingUnconnected) {
    const int port = ImeNetMgr::instance()->getInvalidLocalPort();
    ASSERT_GT(port, 0);
    // A null sink will do because this client never gets connected and so receives nothing.
    ImeGrpcClient client("c", nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.CreateGrpcSession("127.0.0.1:" + std::to_string(port), "t", std::chrono::seconds(30)), -1);
    // The bound lies clearly under the 30 s wait, so it tells an early failure from a full wait
    // even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "refused: no 30 s wait";
    EXPECT_FALSE(client.isConnected());
    ImeParamsBody body = request("c", "commit", "x");
    EXPECT_FALSE(client.AsyncSendData(body));
    // Must also return on a client whose connection never came up.
    client.DestroyGrpcSession();
}

TEST(ImeGrpcClientMgr, StopsPromptlyWhileNoModuleRuns) {
    TempHome home;
    LinkTimings t = fastTimings();
    ImeGrpcClientMgr link(t);
    link.NewGrpcClient("x");
    link.GlobalInitalizeGrpc();
    link.GlobalInitalizeGrpc();  // a second call starts nothing more
    ImeParamsBody body = request("x", "commit", "y");
    // With no module running this message is never written; Stop() has to end with it still
    // waiting.
    EXPECT_EQ(link.AsyncSendData(body), 0);
    link.Stop();
    EXPECT_EQ(link.AsyncSendData(body), -1) << "nothing is queued once stopped";
}

// A module that accepts streams and then never reads them, as a frozen
// process would: a large write to it blocks for good.
class FrozenModule final : public Wenlora::Wenlora::Service {
public:
    FrozenModule() {
        port_ = ImeNetMgr::instance()->getInvalidLocalPort();
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:" + std::to_string(port_), grpc::InsecureServerCredentials());
        builder.RegisterService(this);
        server_ = builder.BuildAndStart();
    }
    ~FrozenModule() override { stop(); }
    // Stores the port and a token where the link looks for them. createRec below does not check
    // the token, so any text will do.
    bool published() { return server_ && ImeConfMgr::instance()->saveServerInfo(port_, "frozen") == 0; }
    // Cancels the streams it holds (and with them any write blocked on them).
    void stop() {
        // The deadline of now cancels open calls at once. Without one, Shutdown would wait for
        // createRec, which runs until its call is cancelled. The reset makes a second stop(), from
        // the destructor, do nothing.
        if (server_) server_->Shutdown(std::chrono::system_clock::now());
        server_.reset();
    }
    grpc::Status createRec(grpc::ServerContext* context,
                           grpc::ServerReaderWriter<Wenlora::WenloraParam, Wenlora::WenloraParam>* stream) override {
        context->AddInitialMetadata(companion::kAcceptedMetadataKey, "1");
        // Sent explicitly because gRPC would otherwise hold the metadata back until the first
        // write or the end of the call, and neither comes here while the client waits to be
        // accepted.
        stream->SendInitialMetadata();
        while (!context->IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return grpc::Status::OK;
    }

private:
    int port_ = 0;
    std::unique_ptr<grpc::Server> server_;
};

TEST(ImeGrpcClientMgr, StopsWhileAWriteIsBlockedOnAModuleThatDoesNotRead) {
    TempHome home;
    FrozenModule module;
    ASSERT_TRUE(module.published());
    LinkTimings t = fastTimings();
    t.heartbeatDelay = 1000000;  // nothing but the one message below is queued
    ImeGrpcClientMgr link(t);
    link.NewGrpcClient("wenloraSpecificHwr");
    link.GlobalInitalizeGrpc();
    // The module never reads, yet the connection counts as up: the small login fits into the
    // flow-control window, so its write completes.
    ASSERT_TRUE(eventually([&] { return link.isConnected("wenloraSpecificHwr"); }));

    // Far larger than the stream's flow-control window: the write cannot end.
    ImeParamsBody big("wenloraSpecificHwr", "process", ImeGrpcParam(), std::string(8 << 20, 'p'), false, 0,
                      std::string(), false);
    // 8 << 20 is 8388608 bytes, all in the data field.
    ASSERT_EQ(link.AsyncSendData(big), 0);
    // Without heartbeats the big message is the only one queued, so an empty queue means the send
    // thread has it in hand.
    ASSERT_TRUE(eventually([&] { return link.waitingToSend() == 0; })) << "the send thread took it";

    // Runs on another thread so that the test can give up waiting after 20 s.
    auto stopped = std::async(std::launch::async, [&] { link.Stop(); });
    const bool stoppedInTime = stopped.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Has to come before get(), which waits for Stop() without a limit; ending the streams frees a
    // write that is still blocked.
    module.stop();  // lets a hung Stop end, so a failure does not hang the run
    stopped.get();
    EXPECT_TRUE(stoppedInTime) << "Stop waited for a write to a module that does not read";
}

}  // namespace
