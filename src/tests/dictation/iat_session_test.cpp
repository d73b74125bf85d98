// Whole dictations against a local TLS WebSocket stand-in of the service:
// start, audio from a fake recorder, stop, and what reaches the module.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <sstream>

#include "IatWBWapper.h"
#include "dictationSettings.h"
#include "temp_home.h"
#include "test_fakes.h"
#include "test_iat_server.h"
#include "test_pki.h"

using wenlora::testing::TempHome;
using wenlora::testing::writeFile;

namespace {

// Shared by the client's clock and the server's expectation, so the signed date matches whenever
// the tests run.
constexpr std::time_t kNow = 1700000000;
const char kKey[] = "0123456789abcdef0123456789abcdef";
const char kSecret[] = "fedcba9876543210fedcba9876543210";
const char kAppId[] = "ab12cd34";

// No object lives at this address; it is an opaque handle to pass on and must not be dereferenced.
_FcitxRime* const kRecord = reinterpret_cast<_FcitxRime*>(0x1234);

// Byte i is seed + i * 7 modulo 256, so seed 3 gives 3, 10, 17. The pattern shifts with the seed,
// so lost or swapped blocks show up when audio is compared.
std::string block(size_t size, char seed) {
    std::string b(size, '\0');
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<char>(seed + i * 7);
    return b;
}

// Certificates are slow to make; one set serves every test.
struct Pki {
    // Members initialise in this order, and each server certificate needs its CA made before it.
    TestCert ca = makeTestCa("wenlora test CA");
    TestCert server = makeTestServerCert(ca, "localhost", {"localhost"}, {"127.0.0.1"});
    TestCert otherCa = makeTestCa("another CA");
    TestCert otherServer = makeTestServerCert(otherCa, "localhost", {"localhost"}, {"127.0.0.1"});
    TestCert wrongName = makeTestServerCert(ca, "elsewhere", {"elsewhere.test"}, {});
};
const Pki& pki() {
    static Pki p;
    return p;
}

// Tests call startServer() and then init(): the settings need the port of an existing server, and
// init() builds the controller and logs it in. A failed ASSERT inside a helper leaves that helper
// only; the test body goes on.
class DictationSession : public ::testing::Test {
protected:
    // The client settings always hold kSecret, so passing another secretSeenByServer makes the two
    // sides disagree on the signature.
    void startServer(const TestCert& cert, const std::string& host = "localhost",
                     const std::string& secretSeenByServer = kSecret) {
        TestIatServer::Expect expect;
        expect.host = host;
        expect.apiKey = kKey;
        expect.apiSecret = secretSeenByServer;
        expect.now = kNow;
        server_ = std::make_unique<TestIatServer>(cert, expect);
        writeSettings(host);
    }

    void writeSettings(const std::string& host) {
        const std::string caFile = home_.home() + "/ca.pem";
        ASSERT_TRUE(writeFile(caFile, pki().ca.certPem));
        DictationSettings s;
        s.host = host;
        s.port = std::to_string(server_->port());
        s.appId = kAppId;
        s.apiKey = kKey;
        s.apiSecret = kSecret;
        s.caFile = caFile;
        std::string error;
        ASSERT_TRUE(wenlora::testing::makeDirs(home_.home() + "/.config/wenlora"));
        ASSERT_TRUE(s.save(DictationSettings::defaultPath(), &error)) << error;
    }

    void init() {
        control_.reset(new IatControl(&host_, &recorder_, &quota_));
        // The 400 ms bound on the final answer keeps a test with a silent service short.
        CIatWBSess::Timing timing;
        timing.connect = std::chrono::seconds(5);
        timing.finalAnswer = std::chrono::milliseconds(400);
        timing.clock = [] { return kNow; };
        control_->wrapper().setTiming(timing);
        // Reports may arrive on another thread while the test reads them, hence the mutex.
        control_->wrapper().setUsageReporter([this](const std::string& name, const std::string& kv) {
            std::lock_guard<std::mutex> lock(reportMutex_);
            reports_.push_back(name + " " + kv);
        });
        control_->wrapper().LoginVok();
        // Login may still be under way when LoginVok() returns, so tests wait here before starting
        // a dictation.
        ASSERT_TRUE(control_->wrapper().waitLoggedIn(std::chrono::seconds(5)));
    }

    // Ends the worker while the server and fakes are still alive; if a test has already reset the
    // pointer, this does nothing.
    void TearDown() override { control_.reset(); }

    // Waits (bounded) until the dictation is over on its own.
    bool waitIdle() {
        // At most 500 sleeps of 10 ms, about five seconds.
        for (int i = 0; i < 500 && control_->wrapper().isWorking(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !control_->wrapper().isWorking();
    }

    std::vector<std::string> reports() {
        std::lock_guard<std::mutex> lock(reportMutex_);
        return reports_;
    }

    TempHome home_;
    std::unique_ptr<TestIatServer> server_;
    FakeHost host_;
    FakeRecorder recorder_;
    FakeQuotaStore quota_;
    std::mutex reportMutex_;
    std::vector<std::string> reports_;
    // Declared last: its worker uses the fakes above until it goes.
    std::unique_ptr<IatControl> control_;
};

TEST_F(DictationSession, SignedUrlFramesAndEveryAudioBlockReachTheService) {
    startServer(pki().server);
    // index counts frames from 0, so index 1 is the first frame after the opening one; status 2
    // marks the closing frame.
    server_->setScript([](const Json::Value& frame, int index, TestIatServer::Conn& conn) {
        if (index == 1) conn.send(testResultMessage(1, "rpl", false, {"明"}));
        if (frame["data"]["status"].asInt() == 2) conn.send(testResultMessage(2, "apd", true, {"字"}));
    });
    init();
    ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
    EXPECT_TRUE(control_->wrapper().isWorking());
    std::string fed;
    for (int i = 0; i < 16; ++i) {  // before and while the session opens: one second of audio
        const std::string b = block(2048, static_cast<char>(i));
        recorder_.feed(b);
        fed += b;
    }
    // The second frame is what makes the script send 明, so the stop must not come before it.
    ASSERT_TRUE(server_->waitFrames(2));
    ASSERT_EQ(control_->FcitxRimeStopIat(), 0);
    // Stopping waits for the session to end, so the checks below need no polling.
    EXPECT_FALSE(control_->wrapper().isWorking());
    EXPECT_FALSE(recorder_.recording());

    EXPECT_EQ(server_->signatureProblem(), "");
    EXPECT_EQ(server_->hostHeader(), "localhost");
    const auto frames = server_->frames();
    // How the queued blocks are cut into frames depends on timing, so the count has just a lower
    // bound: opening, one audio frame and closing.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front()["data"]["status"].asInt(), 0);
    EXPECT_EQ(frames.front()["common"]["app_id"].asString(), kAppId);
    EXPECT_EQ(frames.front()["business"]["language"].asString(), "zh_cn");
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i]["data"]["status"].asInt(), 1);
        EXPECT_LE(testBase64Decode(frames[i]["data"]["audio"].asString()).size(), 9749u);
    }
    EXPECT_EQ(frames.back()["data"]["status"].asInt(), 2);
    EXPECT_EQ(frames.back()["data"]["audio"].asString(), "");
    // Comparing the joined audio covers loss, repetition and order, whatever the framing was.
    EXPECT_EQ(server_->receivedAudio(), fed);

    EXPECT_EQ(host_.commits(), (std::vector<std::string>{"明字"}));
    EXPECT_EQ(host_.preedits().front(), "明");
    EXPECT_EQ(host_.preedits().back(), "");
    EXPECT_EQ(host_.statuses().front(), "voiceworking");
    EXPECT_EQ(host_.lastStatus(), "voiceidle");
    EXPECT_EQ(quota_.values["date_cnt"], "99");
    ASSERT_EQ(reports().size(), 1u);
    const std::string report = reports()[0];
    ASSERT_EQ(report.rfind("FT00101 ", 0), 0u) << report;
    Json::Value usage;
    // Skips the eight characters made up of FT00101 and the space that init() puts between name
    // and payload.
    std::istringstream usageText(report.substr(8));
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), usageText, &usage, &errors)) << report;
    EXPECT_EQ(usage["c_second_count"].asInt(), 1);  // 32,768 bytes of 16 kHz 16-bit audio
    EXPECT_EQ(usage["c_word_count"].asInt(), 2);    // 明字 committed; the preedit counts nothing
}

TEST_F(DictationSession, BlockLargerThanAFrameIsSplitAndEnglishIsSentAsEnglish) {
    startServer(pki().server);
    server_->setScript([](const Json::Value& frame, int, TestIatServer::Conn& conn) {
        if (frame["data"]["status"].asInt() == 2) conn.send(testResultMessage(2, "", true, {"done"}));
    });
    host_.language = 3;
    init();
    ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
    ASSERT_TRUE(server_->waitFrames(1));
    const std::string big = block(20000, 3);
    recorder_.feed(big);
    control_->FcitxRimeStopIat();

    const auto frames = server_->frames();
    EXPECT_EQ(frames.front()["business"]["language"].asString(), "en_us");
    std::vector<size_t> sizes;
    for (size_t i = 1; i < frames.size(); ++i)
        sizes.push_back(testBase64Decode(frames[i]["data"]["audio"].asString()).size());
    // 20000 bytes make two full pieces of 9748 and a rest of 504; the 0 is the closing frame,
    // which has no audio.
    EXPECT_EQ(sizes, (std::vector<size_t>{9748, 9748, 504, 0}));
    EXPECT_EQ(server_->receivedAudio(), big);
    EXPECT_EQ(host_.commits(), (std::vector<std::string>{"done"}));
}

// Answers of the service that end or disturb a dictation.
TEST_F(DictationSession, ScriptedAnswers) {
    // Rows with stopByUser false must end by themselves, through the service's error or a lost
    // connection. The silent script sends no answer, so that row relies on the 400 ms bound set in
    // init().
    struct Case {
        const char* what;
        std::function<void(const Json::Value&, int, TestIatServer::Conn&)> script;
        bool stopByUser;
        std::vector<std::string> commits;
    } cases[] = {
        {"non-zero code ends with an error, settling held-back text",
         [](const Json::Value&, int index, TestIatServer::Conn& c) {
             if (index == 0) {
                 // The replace answer leaves 半句 held back, so the error that follows has text to
                 // settle rather than lose.
                 c.send(testResultMessage(1, "rpl", false, {"半句"}));
                 c.send("{\"code\":10165,\"message\":\"invalid handle\"}");
             }
         },
         false, {"半句"}},
        {"non-JSON is skipped",
         [](const Json::Value& f, int index, TestIatServer::Conn& c) {
             if (index == 0) c.send("not json at all");
             if (f["data"]["status"].asInt() == 2) c.send(testResultMessage(2, "", true, {"好"}));
         },
         true, {"好"}},
        {"last answer without a result commits nothing",
         [](const Json::Value& f, int, TestIatServer::Conn& c) {
             if (f["data"]["status"].asInt() == 2) c.send("{\"code\":0,\"data\":{\"status\":2}}");
         },
         true, {}},
        {"silence after stop ends within the bound",
         [](const Json::Value&, int, TestIatServer::Conn&) {}, true, {}},
        {"abrupt close ends with an error",
         [](const Json::Value&, int index, TestIatServer::Conn& c) {
             if (index == 0) c.dropConnection();
         },
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startServer(pki().server);
        server_->setScript(c.script);
        init();
        ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
        ASSERT_TRUE(server_->waitFrames(1));
        // In the rows that end on their own this block may come after the dictation is over, which
        // must do no harm.
        recorder_.feed(block(2048, 1));
        if (c.stopByUser) control_->FcitxRimeStopIat();
        EXPECT_TRUE(waitIdle());
        EXPECT_TRUE(host_.waitStatus("voiceidle"));
        EXPECT_FALSE(recorder_.recording());
        EXPECT_EQ(host_.commits(), c.commits);
        // A missing result must not turn into the word null and be committed as text.
        for (const auto& text : host_.commits()) EXPECT_EQ(text.find("null"), std::string::npos);
        // The controller goes before the server it talks to, and clearing the host keeps one row's
        // commits out of the next. quota_ and reports_ are not reset and carry over.
        control_.reset();
        server_.reset();
        host_.clear();
        recorder_.startOk = true;
    }
}

// The wrongName certificate comes from the CA the client is given, so its rows fail on the name or
// address alone. In the last row TLS succeeds and the server turns down the signature instead.
TEST_F(DictationSession, PeersThatMustNotBeTrusted) {
    struct Case {
        const char* what;
        const TestCert* cert;
        std::string host;
        std::string serverSecret;
        bool tlsRefused;
    } cases[] = {
        {"certificate of another CA", &pki().otherServer, "localhost", kSecret, true},
        {"certificate for another name", &pki().wrongName, "localhost", kSecret, true},
        {"address not in the certificate", &pki().wrongName, "127.0.0.1", kSecret, true},
        {"signature the service rejects", &pki().server, "localhost", "another secret", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startServer(*c.cert, c.host, c.serverSecret);
        init();
        // The start returns 0 even here because the connection is judged afterwards; the failure
        // shows as a return to voiceidle.
        ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
        recorder_.feed(block(2048, 1));
        EXPECT_TRUE(waitIdle());
        EXPECT_TRUE(host_.waitStatus("voiceidle"));
        EXPECT_FALSE(recorder_.recording());
        // The client can be idle before the server has noticed the end, so the server's findings
        // are read after this wait.
        ASSERT_TRUE(server_->waitConnectionEnded());
        EXPECT_EQ(server_->tlsFailed(), c.tlsRefused);
        EXPECT_TRUE(server_->frames().empty());
        if (!c.tlsRefused) {
            EXPECT_EQ(server_->signatureProblem(), "signature");
        }
        control_.reset();
        server_.reset();
        host_.clear();
    }
}

TEST_F(DictationSession, StartsThatDoNotStartSpendNoQuota) {
    startServer(pki().server);
    init();

    // A count of 0 for the current day, with no nickname set, refuses the start.
    quota_.values = {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "0"}};
    EXPECT_EQ(control_->FcitxRimeStartIat(kRecord), -1);
    EXPECT_EQ(host_.statuses(), (std::vector<std::string>{"识别次数受限，请登陆", "voiceidle"}));
    EXPECT_EQ(quota_.values["date_cnt"], "0");

    // An empty store allows a start again, so the next refusal comes from the recorder and not
    // from the quota.
    quota_.values.clear();
    recorder_.startOk = false;
    EXPECT_EQ(control_->FcitxRimeStartIat(kRecord), -1);
    EXPECT_EQ(host_.lastStatus(), "startReord_err");
    EXPECT_TRUE(waitIdle());
    // find() is used because operator[] would insert the very key that must be absent.
    EXPECT_TRUE(quota_.values.find("date_cnt") == quota_.values.end());

    // Without the settings file dictation is unavailable.
    ASSERT_EQ(::unlink(DictationSettings::defaultPath().c_str()), 0);
    // With the recorder working again, the deleted file is the remaining cause. It was present
    // during init(), so its absence has to be noticed at the start itself.
    recorder_.startOk = true;
    EXPECT_EQ(control_->FcitxRimeStartIat(kRecord), -1);
    EXPECT_EQ(host_.lastStatus(), "voice_unavailable");
    EXPECT_TRUE(quota_.values.find("date_cnt") == quota_.values.end());
}

TEST_F(DictationSession, ASecondStartWhileWorkingChangesNothing) {
    startServer(pki().server);
    server_->setScript([](const Json::Value& frame, int, TestIatServer::Conn& conn) {
        if (frame["data"]["status"].asInt() == 2) conn.send(testResultMessage(2, "", true, {"x"}));
    });
    init();
    ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
    ASSERT_TRUE(server_->waitFrames(1));
    // The repeated call reports success but opens no new session: the count stays at 99 and the
    // server sees one connection.
    ASSERT_EQ(control_->FcitxRimeStartIat(kRecord), 0);
    EXPECT_EQ(quota_.values["date_cnt"], "99");
    control_->FcitxRimeStopIat();
    EXPECT_EQ(server_->connections(), 1);
}

}  // namespace
