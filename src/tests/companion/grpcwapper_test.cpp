/*
 * Drives the command handler with a recording server, key injector and host in place of the real
 * ones. A request goes in through onNotify or the handwriting calls, its text waits in the commit
 * queue, a Pause key announces it, and the test takes it with getCommit or takeCommit as the
 * module would. The service loop runs beside the test thread, so tests wait on its pass counter or
 * on the number of keys sent rather than assume timing. Some set hour-long periods, so that
 * nothing is resent while they count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "CompanionFakes.h"
#include "X11Fakeinput.h"
#include "grpcWapper.h"

namespace {

const int kPause = X11Fakeinput::PauseKey;

// The module's record is opaque to the handler; any address will do.
_FcitxRime* fakeRecord() {
    // Static, so each call returns the same non-null pointer and it stays valid after the return.
    static char storage;
    return reinterpret_cast<_FcitxRime*>(&storage);
}

// Fills the fields these tests do not vary with empty strings, false and 0.
ImeParamsBody req(const std::string& name, const std::string& command, const ImeGrpcParam& params = {}) {
    return ImeParamsBody(name, command, params, std::string(), false, 0, std::string(), false);
}

// Builds a fresh handler for each test on the fixture's fakes and shuts it down afterwards. A test
// that needs other timings calls make again before it does anything else.
class Handler : public ::testing::Test {
protected:
    void SetUp() override { make(std::chrono::milliseconds(10), std::chrono::milliseconds(1000)); }
    void TearDown() override {
        if (wapper) wapper->Shutdown();
    }
    void make(std::chrono::milliseconds period, std::chrono::milliseconds retry,
              std::chrono::milliseconds typingLifetime = typing::kLifetime) {
        // make_unique builds the new handler before the assignment destroys the old one. Without
        // this stop both loops could run at once on the same fakes and spoil the counts.
        if (wapper) wapper->Shutdown();
        GrpcWapperTimings t;
        t.servicePeriod = period;
        t.noticeRetryWait = retry;
        t.typingLifetime = typingLifetime;
        wapper = std::make_unique<GrpcWapper>(&server, &keys, t);
        wapper->setHost(&host);
    }
    // Calls the handler directly on the test's thread, with no server between, so a test can check
    // the keys as soon as this returns.
    void commit(const std::string& text) {
        ImeParamsBody body = req("wenloraSpecificSymbol", "commit", {{"str", text}});
        wapper->onNotify(body);
    }
    // Plays fcitx: takes one entry per Pause key until `n` were taken.
    std::vector<std::string> drain(size_t n) {
        std::vector<std::string> texts;
        size_t seen = 0;
        while (texts.size() < n && keys.waitBeyond(seen)) {
            // Read before the take, since taking an entry can send the next Pause and that one
            // must still count as new. If no key comes within waitBeyond's default 10 seconds, the
            // list is returned short and the caller's comparison fails.
            seen = keys.count();
            GrpcWapper::_GrpcCommitContext context;
            if (wapper->getCommit(context)) texts.push_back(context.str);
        }
        return texts;
    }
    // Lets the service loop run `n` more passes.
    void passes(uint64_t n) {
        // Waits for the counter and not for a fixed time, so a slow machine only takes longer. The
        // loop must be running: there is no timeout.
        const uint64_t start = wapper->servicePasses();
        while (wapper->servicePasses() < start + n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The handler holds pointers to these three, so it is declared after them and destroyed before
    // them.
    FakeServer server;
    RecordingKeys keys;
    FakeHost host;
    std::unique_ptr<GrpcWapper> wapper;
};

TEST_F(Handler, SymbolCommitsAreTakenInOrderOnePausePerEntry) {
    make(std::chrono::hours(1), std::chrono::hours(1));  // no resends: every Pause below is asked for
    wapper->setGlobalIme(fakeRecord(), "test");
    for (const char* text : {"甲", "乙", "丙"}) commit(text);
    // Three texts are queued but only the first has asked for a key; each take then releases the
    // next Pause, which makes three in all.
    EXPECT_EQ(keys.count(), 1u) << "one Pause in flight at a time";
    EXPECT_EQ(drain(3), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(keys.count(), 3u) << "no Pause once the queue is empty";
    for (int key : keys.keys()) EXPECT_EQ(key, kPause);

    // A take from the empty queue must return false and leave the caller's context as it was.
    GrpcWapper::_GrpcCommitContext untouched;
    untouched.str = "kept";
    EXPECT_FALSE(wapper->getCommit(untouched));
    EXPECT_EQ(untouched.str, "kept");
}

// The answers that told a pad its text was typed (errcode 0) or not, as
// "command:text".
std::vector<std::string> answered(FakeServer& server, int32_t errcode) {
    std::vector<std::string> texts;
    for (const ImeParamsBody& b : server.sent()) {
        // Requests and notices are skipped by the response flag. The text is dereferenced without
        // a test, so an answer with the wanted code must carry "str".
        if (b.response && b.errcode == errcode) texts.push_back(b.command + ":" + *b.param("str"));
    }
    return texts;
}
std::vector<std::string> notTyped(FakeServer& server) { return answered(server, typing::kErrNotTyped); }
std::vector<std::string> typed(FakeServer& server) { return answered(server, 0); }

// A text belongs to the field that had the focus when the user acted. Taken for another field it
// is dropped and its sender told; the module's own text goes to whichever field asks.
TEST_F(Handler, CompanionTextGoesOnlyToTheFieldFocusedWhenTheUserActed) {
    make(std::chrono::hours(1), std::chrono::hours(1));
    wapper->setGlobalIme(fakeRecord(), "test");
    // Arbitrary distinct values; 0 stands for no field focused.
    const FocusHistory::Focus fieldA = 0xA, fieldB = 0xB;
    GrpcWapper::_GrpcCommitContext context;
    // Stamps count whole milliseconds; people are slower than that.
    auto later = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };

    wapper->noteFocus(fieldA);
    later();
    commit("甲");
    later();
    wapper->noteFocus(0);  // another program took the focus, then a terminal
    wapper->noteFocus(fieldB);
    // The text was sent while field A had the focus, so a take for field B discards it instead of
    // typing it there.
    EXPECT_EQ(wapper->takeCommit(context, fieldB), GrpcWapper::Take::Dropped);
    EXPECT_EQ(notTyped(server), std::vector<std::string>{"commit:甲"});

    wapper->noteFocus(fieldA);
    later();
    commit("乙");
    wapper->setCommit("dictated");  // the module's own text knows no field
    commit("丙");
    later();
    // The queue now holds 乙, "dictated" and 丙. Field A gets 乙, field B gets "dictated" because
    // that entry has no field, and B's next take drops 丙, which was meant for A. The last take
    // finds nothing.
    EXPECT_EQ(wapper->takeCommit(context, fieldA), GrpcWapper::Take::Delivered);
    EXPECT_EQ(context.str, "乙");
    EXPECT_EQ(wapper->takeCommit(context, fieldB), GrpcWapper::Take::Delivered) << "the Pause reached another field";
    EXPECT_EQ(context.str, "dictated");
    EXPECT_EQ(wapper->takeCommit(context, fieldB), GrpcWapper::Take::Dropped);
    EXPECT_EQ(wapper->takeCommit(context, fieldA), GrpcWapper::Take::Empty);

    // Stamps: too old on arrival is answered at once; one from the future counts as now.
    const int64_t now = typing::nowMs();
    // The stamp doubles as the text, so the answers show which request was refused. Only the later
    // one is left for the take below.
    for (int64_t stamp : {now - 10000, now + 60000}) {
        ImeParamsBody body = req("wenloraSpecificSymbol", "commit",
                                 {{"str", std::to_string(stamp)}, {typing::kParamActedAt, std::to_string(stamp)}});
        wapper->onNotify(body);
    }
    EXPECT_EQ(wapper->takeCommit(context, fieldA), GrpcWapper::Take::Delivered);
    EXPECT_EQ(context.str, std::to_string(now + 60000));
    EXPECT_EQ(notTyped(server), (std::vector<std::string>{"commit:甲", "commit:丙", "commit:" + std::to_string(now - 10000)}));
    // What was typed is confirmed to its pad; the module's own text is not.
    EXPECT_EQ(typed(server), (std::vector<std::string>{"commit:乙", "commit:" + std::to_string(now + 60000)}));
}

// Expiry is the service loop's work: nobody takes an entry here, yet the late text must go and be
// answered, while the module's own text has no such limit.
TEST_F(Handler, CompanionTextNoFieldTakesInTimeIsDroppedAndAnswered) {
    // The lifetime is cut to 100 ms so the test can outlast it; the loop keeps its short period
    // because it has to find the expired entry.
    make(std::chrono::milliseconds(10), std::chrono::hours(1), std::chrono::milliseconds(100));
    wapper->setGlobalIme(fakeRecord(), "test");
    wapper->noteFocus(0);
    commit("，");
    wapper->setCommit("dictated");
    // Stamped 5000 ms ago against a lifetime of 100 ms, so the key is already stale when it
    // arrives.
    ImeParamsBody key = req("wenloraSpecificHwr", "fakekey",
                            {{"str", "backspace"}, {typing::kParamActedAt, std::to_string(typing::nowMs() - 5000)}});
    wapper->onHwrFakeKey(key);
    // 150 ms outlasts the 100 ms lifetime, and the passes that follow give the loop its chance to
    // remove the text.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    passes(2);
    // The backspace comes first although it was sent last: it was refused on arrival, while the
    // comma had to wait in the queue until it expired.
    EXPECT_EQ(notTyped(server), (std::vector<std::string>{"fakekey:backspace", "commit:，"}));
    for (int k : keys.keys()) EXPECT_EQ(k, kPause) << "a stale key is never pressed";
    GrpcWapper::_GrpcCommitContext context;
    ASSERT_TRUE(wapper->getCommit(context)) << "other entries stay, in order";
    EXPECT_EQ(context.str, "dictated");
}

// With no record set and the host saying no, the text stays queued without a key. Setting a record
// later brings the Pause, and the text is still there.
TEST_F(Handler, NoPauseWhileAnotherInputMethodIsCurrent) {
    host.classic = false;
    commit("x");
    passes(5);
    EXPECT_EQ(keys.count(), 0u);
    wapper->setGlobalIme(fakeRecord(), "back");
    EXPECT_EQ(drain(1), std::vector<std::string>{"x"});
}

TEST_F(Handler, ALostPauseIsSentAgain) {
    host.classic = false;
    wapper->setGlobalIme(fakeRecord(), "test");
    commit("x");
    // Waits for a second key. The first came from the commit itself and is left untaken, as if it
    // had been lost.
    ASSERT_TRUE(keys.waitBeyond(1)) << "the first Pause is never taken; the service loop sends another";
    GrpcWapper::_GrpcCommitContext context;
    ASSERT_TRUE(wapper->getCommit(context));
    EXPECT_EQ(context.str, "x");
    // Counted only after the entry is gone; while it waited, the loop could still have added a
    // Pause and upset the comparison.
    const size_t sent = keys.count();
    passes(5);
    EXPECT_EQ(keys.count(), sent) << "nothing waits: no more Pause keys";
}

TEST_F(Handler, ResetSendsAPauseOnlyWhenSomethingWaits) {
    wapper->wakeCommitQueue();
    EXPECT_EQ(keys.count(), 0u);
    commit("x");  // no input method current: queued silently
    EXPECT_EQ(keys.count(), 0u);
    // An entry in the queue is enough for wakeCommitQueue; it needs no current record.
    wapper->wakeCommitQueue();
    EXPECT_EQ(keys.count(), 1u);
}

// Covers a commit without "str", an unknown command that has one, and a toggle without its path.
// Each must be ignored and leave both the queue and the toggle count alone.
TEST_F(Handler, RequestsWithoutTheirTextChangeNothing) {
    wapper->setGlobalIme(fakeRecord(), "test");
    ImeParamsBody noText = req("wenloraSpecificSymbol", "commit");
    ImeParamsBody otherCommand = req("wenloraSpecificSymbol", "insert", {{"str", "x"}});
    ImeParamsBody noToggle = req("wenloraQimpanel", "uiToggle");
    wapper->onNotify(noText);
    wapper->onNotify(otherCommand);
    wapper->onNotify(noToggle);
    GrpcWapper::_GrpcCommitContext context;
    EXPECT_FALSE(wapper->getCommit(context));
    EXPECT_EQ(host.toggles, 0);
}

TEST_F(Handler, PanelTogglesPunctuationOnlyForItsPathWhileCurrent) {
    struct Case {
        const char* text;
        bool current;
        int toggles;
    } cases[] = {{"/Fcitx/punc", true, 1}, {"/Fcitx/other", true, 0}, {"/Fcitx/punc", false, 0}};
    for (const Case& c : cases) {
        // Reset for each case, so the expected number is that case's own and not a running total.
        host.toggles = 0;
        wapper->setGlobalIme(c.current ? fakeRecord() : nullptr, "test");
        ImeParamsBody body = req("wenloraQimpanel", "uiToggle", {{"str", c.text}});
        wapper->onNotify(body);
        EXPECT_EQ(host.toggles, c.toggles) << c.text << (c.current ? " current" : " not current");
    }
}

TEST_F(Handler, PanelIsToldWhileCurrentAndOnceWhenNoLonger) {
    wapper->setGlobalIme(fakeRecord(), "test");
    passes(4);
    // Four passes but only three notices are required, as the first pass counted may have begun
    // before the record was set.
    EXPECT_GE(server.notices("true"), 3u) << "one notice per pass while the panel listens";
    EXPECT_GT(host.shown, 0);

    wapper->setGlobalIme(nullptr, "switched");
    passes(5);
    // Unlike "true", which is repeated, "false" is sent once across five passes, and the status
    // items are hidden once.
    EXPECT_EQ(server.notices("false"), 1u);
    EXPECT_EQ(host.hidden, 1);

    // Held in a local because `last` refers into this copy.
    const auto sent = server.sent();
    const ImeParamsBody& last = sent.back();
    EXPECT_EQ(last.clientname, "wenloraQimpanel");
    EXPECT_FALSE(last.response);
}

TEST_F(Handler, AnAbsentPanelIsRetriedWithoutHoldingUpTheLoop) {
    make(std::chrono::milliseconds(10), std::chrono::hours(1));
    // The fake records a send even when it reports failure, so the single notice below is a count
    // of attempts: ten passes, one try, the next an hour away.
    server.sendResult = GrpcServer::GrpcServerError_clientNotLogin;
    wapper->setGlobalIme(fakeRecord(), "test");
    passes(10);
    EXPECT_EQ(server.notices("true"), 1u) << "the next try waits for the retry time";
    // Meanwhile the loop still looks after the commit queue.
    commit("x");
    EXPECT_EQ(drain(1), std::vector<std::string>{"x"});
}

TEST_F(Handler, UsageReportsReachTheReporter) {
    RecordingReporter reporter;
    wapper->setUsageReporter(&reporter);
    // The count is read as far as its digits go: "-3x" gives -3 and "abc" gives 0. With no
    // parameters the name is empty and the count 0, hence the two spaces in "stat  0". logMonitors
    // takes its text from "kvjsonarr", not "kvjson".
    const struct {
        ImeGrpcParam params;
        const char* command;
    } cases[] = {
        {{{"name", "n"}, {"count", "12"}}, "logStat"},
        {{{"name", "n"}, {"count", "-3x"}}, "logStat"},
        {{{"name", "n"}, {"count", "abc"}}, "logStat"},
        {{}, "logStat"},
        {{{"name", "o"}, {"kvjson", "{}"}}, "logOp"},
        {{{"name", "m"}, {"kvjson", "{\"a\":1}"}}, "logMonitor"},
        {{{"name", "s"}, {"kvjsonarr", "[]"}}, "logMonitors"},
    };
    for (const auto& c : cases) {
        ImeParamsBody body = req("anyone", c.command, c.params);
        wapper->onNotify(body);
    }
    EXPECT_EQ(reporter.lines(), (std::vector<std::string>{"stat n 12", "stat n -3", "stat n 0", "stat  0", "op o {}",
                                                          "monitor m {\"a\":1}", "monitors s []"}));
    // The reporter is a local and is destroyed before TearDown stops the handler, so the pointer
    // has to be cleared here.
    wapper->setUsageReporter(nullptr);
}

TEST_F(Handler, HandwritingKeysArePressedAndOtherTextQueued) {
    make(std::chrono::hours(1), std::chrono::hours(1));
    wapper->setGlobalIme(fakeRecord(), "test");
    // A commit presses a key only for a known name with the "fake_" prefix; other text, even
    // "fake", is queued. A fakekey uses the bare name and ignores what it does not know, so
    // "hello" is neither pressed nor typed.
    const struct {
        const char* command;
        const char* text;
        int key;           // 0: no key
        const char* queued;  // null: nothing queued
    } cases[] = {
        {"commit", "fake_left", X11Fakeinput::LeftKey, nullptr},
        {"commit", "fake_enter", X11Fakeinput::ReturnKey, nullptr},
        {"commit", "fake_backspace", X11Fakeinput::BackSpaceKey, nullptr},
        {"commit", "fake", 0, "fake"},
        {"fakekey", "space", X11Fakeinput::SpaceKey, nullptr},
        {"fakekey", "down", X11Fakeinput::DownKey, nullptr},
        {"fakekey", "fake_left", 0, nullptr},  // not a fakekey name, and never typed as text
        {"fakekey", "hello", 0, nullptr},
    };
    for (const auto& c : cases) {
        // The keys pile up across the cases, so each one is judged by what it adds.
        const size_t before = keys.count();
        ImeParamsBody body = req("wenloraSpecificHwr", c.command, {{"str", c.text}});
        if (std::string(c.command) == "commit")
            wapper->onHwrCommit(body);
        else
            wapper->onHwrFakeKey(body);
        const auto sent = keys.keys();
        GrpcWapper::_GrpcCommitContext context;
        // Also empties the queue, so that the next case starts with nothing waiting.
        const bool queued = wapper->getCommit(context);
        if (c.key) {
            ASSERT_EQ(sent.size(), before + 1) << c.text;
            EXPECT_EQ(sent.back(), c.key) << c.text;
        }
        // Queued text is left out of this check because queueing it sends a Pause of its own.
        if (!c.key && !c.queued) {
            EXPECT_EQ(sent.size(), before) << c.text << ": no key at all";
        }
        EXPECT_EQ(queued, c.queued != nullptr) << c.text;
        if (queued) {
            EXPECT_EQ(context.str, c.queued);
        }
    }
}

// Both answers carry the same command, so the client name is what decides.
TEST_F(Handler, OnlyThePanelsNoticeAnswerIsRecognised) {
    ImeParamsBody panel("wenloraQimpanel", "imeSelect", {}, "", true, 0, "", false);
    ImeParamsBody other("wenloraSpecificHwr", "imeSelect", {}, "", true, 0, "", false);
    EXPECT_TRUE(wapper->onResponse(panel));
    EXPECT_FALSE(wapper->onResponse(other));
}

TEST_F(Handler, ShutdownStopsTheServiceLoop) {
    wapper->Shutdown();
    const uint64_t before = wapper->servicePasses();
    // Setting a record after the stop must not bring the loop back; 50 ms would be time for about
    // five passes at the 10 ms period.
    wapper->setGlobalIme(fakeRecord(), "after");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(wapper->servicePasses(), before);
    EXPECT_EQ(wapper->StartServer(), 0) << "starting again brings the loop back";
    passes(2);
}

}  // namespace
