/*
 * Checks how recognition answers become text for the input context, in two stages. The parser
 * turns one JSON answer into its words, its append or replace type and a last flag. The assembler
 * takes answers in order, holds back text that may still be replaced, and returns actions saying
 * what to commit and what to show as preedit. Its held-back text carries over between calls, so
 * the order of feeds decides the result.
 */
#include <gtest/gtest.h>

#include "iatResult.h"

namespace {

// Leaves out the pgs member when pgs is empty. Words go in unescaped, so they must hold no quote
// or backslash.
std::string result(const std::string& pgs, bool last, const std::vector<std::string>& words) {
    std::string text = "{\"sn\":1,\"ls\":" + std::string(last ? "true" : "false");
    if (!pgs.empty()) text += ",\"pgs\":\"" + pgs + "\"";
    text += ",\"ws\":[";
    for (size_t i = 0; i < words.size(); ++i)
        text += std::string(i ? "," : "") + "{\"bg\":0,\"cw\":[{\"sc\":0,\"w\":\"" + words[i] + "\"}]}";
    return text + "]}";
}

// In the fourth row an empty cw list adds nothing, the first of the candidates a and b wins, and
// the unknown pgs value x counts as append. The last row puts a comment line ahead of the JSON,
// which must not stop the parser.
TEST(IatResultParse, ReadsWordsTypeAndLast) {
    struct Case {
        std::string text;
        std::string ans;
        IatResultType type;
        bool last;
    } cases[] = {
        {result("apd", false, {"今天", "天气"}), "今天天气", eIatResultType_PgsApd, false},
        {result("rpl", true, {"明"}), "明", eIatResultType_PgsRpl, true},
        {result("", false, {"好"}), "好", eIatResultType_NoPgs, false},
        {"{\"pgs\":\"x\",\"ws\":[{\"cw\":[]},{\"cw\":[{\"w\":\"a\"},{\"w\":\"b\"}]}]}", "a", eIatResultType_PgsApd, false},
        {"// service note\n{\"ls\":true}", "", eIatResultType_NoPgs, true},
    };
    for (const Case& c : cases) {
        std::string ans;
        IatResultType type = eIatResultType_NoPgs;
        bool last = false;
        ASSERT_EQ(paserIatResultPgs(c.text.c_str(), ans, type, last), 0) << c.text;
        EXPECT_EQ(ans, c.ans) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
}

TEST(IatResultParse, NonJsonLeavesOutputsAlone) {
    std::string ans = "kept";
    IatResultType type = eIatResultType_PgsRpl;
    bool last = true;
    EXPECT_EQ(paserIatResultPgs("{not json", ans, type, last), -1);
    // null is valid JSON but no object, so it is refused like broken text.
    EXPECT_EQ(paserIatResultPgs("null", ans, type, last), -1);
    EXPECT_EQ(ans, "kept");
    EXPECT_EQ(type, eIatResultType_PgsRpl);
    EXPECT_TRUE(last);
}

// Feeds answers and collects what would reach the input context.
struct Collected {
    std::vector<std::string> commits;
    std::vector<std::string> preedits;
    void take(const IatResultActions& a) {
        commits.insert(commits.end(), a.commits.begin(), a.commits.end());
        // An empty string recorded here is a request to clear the preedit, unlike an answer that
        // leaves it alone.
        if (a.showPreedit) preedits.push_back(a.preedit);
    }
};

// An append answer settles what was held back and holds its own text instead: 天 commits 今, then
// the last answer commits 天 together with 气.
TEST(IatResultAssembly, AppendAnswersCommitSettledText) {
    IatResultAssembler asm_;
    Collected run;
    run.take(asm_.feed(result("apd", false, {"今"})));
    run.take(asm_.feed(result("apd", false, {"天"})));
    run.take(asm_.feed(result("apd", true, {"气"})));
    // The empty held-back text of the first answer is not committed.
    EXPECT_EQ(run.commits, (std::vector<std::string>{"今", "天气"}));
    EXPECT_EQ(run.preedits, (std::vector<std::string>{"今", "天", ""}));
}

// 名 takes the place of 明 without a commit; the closing append settles 名 and 字 as one string.
TEST(IatResultAssembly, ReplaceAnswersShowPreeditUntilSettled) {
    IatResultAssembler asm_;
    Collected run;
    run.take(asm_.feed(result("rpl", false, {"明"})));
    run.take(asm_.feed(result("rpl", false, {"名"})));
    EXPECT_TRUE(run.commits.empty());
    run.take(asm_.feed(result("apd", true, {"字"})));
    EXPECT_EQ(run.preedits, (std::vector<std::string>{"明", "名", ""}));
    EXPECT_EQ(run.commits, (std::vector<std::string>{"名字"}));
}

// Text that is not JSON is committed as it stands, but the broken answer starting with a brace is
// dropped. The held-back 明 survives all of this.
TEST(IatResultAssembly, PlainTextAndAnswersWithoutPgsCommitAtOnce) {
    IatResultAssembler asm_;
    Collected run;
    run.take(asm_.feed(result("rpl", false, {"明"})));
    run.take(asm_.feed("hello"));
    run.take(asm_.feed(result("", false, {"好"})));
    run.take(asm_.feed("{broken"));
    EXPECT_EQ(run.commits, (std::vector<std::string>{"hello", "好"}));
    EXPECT_EQ(asm_.heldBack(), "明");
}

// finish() must empty the held-back text as well as commit it, or 未完 would turn up in front of 新
// below.
TEST(IatResultAssembly, FinishSettlesHeldBackTextOnce) {
    IatResultAssembler asm_;
    asm_.feed(result("rpl", false, {"未完"}));
    Collected run;
    run.take(asm_.finish());
    EXPECT_EQ(run.commits, (std::vector<std::string>{"未完"}));
    EXPECT_EQ(run.preedits, (std::vector<std::string>{""}));
    // A later dictation starts clean.
    Collected next;
    next.take(asm_.feed(result("apd", true, {"新"})));
    EXPECT_EQ(next.commits, (std::vector<std::string>{"新"}));
}

}  // namespace
