// The handwriting pad's requests against the real recogniser (libscrivo.so)
// and the real phonetic engine, both from the build tree's installed layout.
#include <json/json.h>

#include <memory>
#include <sstream>

#include "norvishCfg.h"
#include "pad_points.h"
#include "real_engine_handler.h"
#include "session_support.h"

namespace {

const char kClient[] = "wenloraSpecificHwr";

class RealRecogniserTest : public RealEngineHandlerTest {
protected:
    void SetUp() override {
        RealEngineHandlerTest::SetUp();
        wenlora::testing::writeFile(NorvishCfg::settingsPath(), "");
        cfg.loadCfg(NorvishCfg::settingsPath());
        session.reset(new ZorSession(&cfg));
        wapper->setZorSession(session.get());
    }
    void TearDown() override {
        RealEngineHandlerTest::TearDown();
        session->Destroy(&engine());
    }

    // The words of a results document, checked to be exactly the compact
    // document the module writes for them with the engine's pinyin.
    std::vector<std::string> WordsOf(const ImeParamsBody& answer) {
        Json::Value root;
        std::istringstream in(answer.data);
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << answer.data;
        std::vector<std::string> words;
        std::string expected = "{\"results\":[";
        for (const Json::Value& item : root["results"]) {
            const std::string word = item["word"].asString();
            std::string pinyin;
            EXPECT_EQ(0, engine().WordToPinyin(word, pinyin)) << word;
            EXPECT_FALSE(pinyin.empty()) << word;
            expected += std::string(words.empty() ? "" : ",") + "{\"pinyin\":\"" + pinyin + "\",\"word\":\"" + word +
                        "\"}";
            words.push_back(word);
        }
        EXPECT_EQ(answer.data, expected + "]}\n");
        return words;
    }

    NorvishCfg cfg;
    std::unique_ptr<ZorSession> session;
};

TEST_F(RealRecogniserTest, AStraightLineTenComesFirstWithItsPinyin) {
    const ImeGrpcParam params{{"recogManner", "4096"}};
    const std::string ten = PadPoints({Line(20, 100, 180, 100), Line(100, 20, 100, 180)});
    const auto answers = Send(Request(kClient, "process", params, ten));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].response);
    EXPECT_EQ(answers[0].errcode, 0);
    const std::vector<std::string> words = WordsOf(answers[0]);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "十");
    EXPECT_LE(words.size(), 10u);
}

TEST_F(RealRecogniserTest, AssociationAnswersTheWordsThatFollowTheSimplifiedText) {
    const ImeGrpcParam params{{"recogManner", "4096"}};
    const auto answers = Send(Request(kClient, "wordAssociation", params, "中國"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].errcode, 0) << answers[0].errstr;
    EXPECT_EQ(answers[0].params, params);
    EXPECT_FALSE(WordsOf(answers[0]).empty()) << "words follow 中国";
}

// The association runs on a temporary engine instance with other options
// than the typing session's; the user's composition must survive it.
TEST_F(RealRecogniserTest, AssociationLeavesTheUsersCompositionAlone) {
    for (char key : std::string("ni")) {
        pressKey(*session, engine(), static_cast<unsigned char>(key));
        windowOf(*session);  // the module redraws after every key
    }
    const Window before = windowOf(*session);
    ASSERT_TRUE(before.shown);

    const auto answers = Send(Request(kClient, "wordAssociation", {}, "中国"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].errcode, 0);

    EXPECT_EQ(session->Keys(), "ni");
    const Window after = windowOf(*session);
    EXPECT_EQ(after.preedit, before.preedit);
    EXPECT_EQ(after.candidates, before.candidates);
}

}  // namespace
