// Instances are independent: what one instance shows depends only on its own
// options and calls, whatever other instances (with other options) do in
// between, as when companion threads run associations while the user types.
// What they share (tables, phrases) may be replaced under them; they follow.
#include <sstream>

#include "engine_fixture.h"

namespace zorath {
namespace testing {
namespace {




struct Step {
    enum Kind { Type, Choose, Undo, Context, Associate } kind;
    std::string text;  // keys, context or word
    int index = 0;     // candidate to choose
};

Step keys(const char* k) { return {Step::Type, k, 0}; }
Step choose(int index) { return {Step::Choose, "", index}; }
Step undo() { return {Step::Undo, "", 0}; }
Step context(const char* text) { return {Step::Context, text, 0}; }
Step associate(const char* word) { return {Step::Associate, word, 0}; }

struct Script {
    const char* name;
    int method;
    int plan;
    uint32_t fuzzy;
    std::vector<Step> steps;
};

// The call's result and the first candidates, as one line.
std::string apply(Session& s, const Step& step) {
    int rc = 0;
    switch (step.kind) {
    case Step::Type: rc = s.type(step.text); break;
    case Step::Choose: rc = s.choose(step.index); break;
    case Step::Undo: rc = s.undo(); break;
    case Step::Context: rc = s.setContent(step.text); break;
    case Step::Associate: rc = s.associate(step.text); break;
    }
    std::ostringstream line;
    line << "rc " << rc << ":";
    for (const Result& r : s.page(5)) line << " " << r.text << "|" << r.pinyin;
    return line.str();
}

// What the module's association does on a temporary instance.
void companionAssociation(ModuleEngine& engine) {
    Session temp(engine, PY_26);
    ASSERT_TRUE(temp.ok());
    ASSERT_EQ(temp.associate("你好"), 0);
    EXPECT_GT(temp.page(30).size(), 0u);
}

TEST_F(EngineTest, InstancesKeepTheirOwnOptionsAndCompositionWhenInterleaved) {
    const std::vector<Script> scripts = {
        {"full pinyin, correction", PY_26 | CORRECT, 0, 0,
         {keys("nih"), keys("aoshijie"), choose(1), undo(), choose(1), keys("a")}},
        {"double pinyin 2, correction, z/zh", DP_26 | CORRECT, 2, FUZZY_ZH_Z | FUZZY_Z_ZH,
         {keys("nihk"), keys("'zsgo"), choose(1), undo(), choose(1), keys("n")}},
        {"double pinyin 4", DP_26, 4, 0, {keys("wo"), keys("uiuo"), choose(1), keys("de")}},
        {"full pinyin, l/n", PY_26, 0, FUZZY_L_N | FUZZY_N_L,
         {context("我们"), associate("一起"), keys("lihao"), choose(1), undo()}},
        {"five-stroke", WB_26, 0, 0, {keys("wq"), keys("vb"), choose(0)}},
        {"stroke", U_STROKE, 0, 0, {keys("1"), keys("2"), choose(0)}},
    };

    std::vector<std::vector<std::string>> alone(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        Session s(engine(), scripts[i].method, scripts[i].plan, scripts[i].fuzzy);
        ASSERT_TRUE(s.ok()) << scripts[i].name;
        for (const Step& step : scripts[i].steps) alone[i].push_back(apply(s, step));
    }
    ASSERT_NE(alone[0][0].find("|NiH"), std::string::npos) << alone[0][0];

    std::vector<std::unique_ptr<Session>> sessions;
    for (const Script& script : scripts) {
        sessions.push_back(std::make_unique<Session>(engine(), script.method, script.plan, script.fuzzy));
    }
    for (size_t step = 0;; ++step) {
        bool any = false;
        for (size_t i = 0; i < scripts.size(); ++i) {
            if (step >= scripts[i].steps.size()) continue;
            any = true;
            EXPECT_EQ(apply(*sessions[i], scripts[i].steps[step]), alone[i][step])
                << scripts[i].name << ", step " << step;
            companionAssociation(engine());
        }
        if (!any) break;
    }
}

// An instance whose decoding was reset by another's options types its keys
// again and selects its chosen words again; a word whose dictionary was
// unloaded meanwhile stays chosen, and undo still brings back every key.
TEST_F(EngineTest, ChosenWordOfAnUnloadedDictionarySurvivesAnotherInstancesOptions) {
    ASSERT_EQ(engine().load(RESID_CLASS_DICT, "zorath-test", "泽洛拉 ze'luo'la\n"), 0);
    Session a(engine(), PY_26 | CORRECT);
    ASSERT_EQ(a.type("zeluolashijie"), 0);
    auto page = a.page(20);
    int word = -1;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i].text == "泽洛拉") word = static_cast<int>(i);
    }
    ASSERT_GE(word, 0);
    ASSERT_EQ(a.choose(word), 0);
    ASSERT_EQ(engine().unload(RESID_CLASS_DICT, "zorath-test"), 0);

    Session b(engine(), DP_26, 2);
    ASSERT_EQ(b.type("nihk"), 0);
    EXPECT_EQ(first(a), "世界|ShiJie");

    ASSERT_EQ(b.type("'"), 0);
    ASSERT_EQ(a.undo(), 0);
    std::string whole = first(a);
    EXPECT_EQ(whole.substr(whole.find('|')), "|ZeLuoLaShiJie");
    EXPECT_NE(whole, "泽洛拉世界|ZeLuoLaShiJie");
}

TEST_F(EngineTest, LiveCompositionsFollowAReplacedStrokeIndexAndNewPhrases) {
    Session stroke(engine(), U_STROKE);
    ASSERT_EQ(stroke.type("1"), 0);
    ASSERT_GT(stroke.count(), 2);
    ASSERT_EQ(engine().load(RESID_STROKE, "STROKE", "12\t十\n1\t一\n"), 0);
    EXPECT_EQ(stroke.count(), 2);
    Result r;
    ASSERT_TRUE(stroke.result(1, r));
    EXPECT_EQ(r.text, "十");

    Session typing(engine(), PY_26);
    ASSERT_EQ(typing.type("nihao"), 0);
    ASSERT_EQ(first(typing), "你好|NiHao");
    ASSERT_EQ(engine().addCustomPhrase("nihao", u"泽洛拉", 1), 0);
    EXPECT_EQ(first(typing), "泽洛拉|Nihao");
}

}  // namespace
}  // namespace testing
}  // namespace zorath
