// The engine's language model must score every pair of words exactly as
// libime's own model with the same history does, however the history came
// to be: words added, words forgotten, a saved history loaded, cleared.
#include <gtest/gtest.h>

#include <libime/core/historybigram.h>
#include <libime/core/lattice.h>
#include <libime/core/userlanguagemodel.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "user_model.h"

namespace zorath {
namespace {

using Sentences = std::vector<std::vector<std::string>>;

// Used words, words with a space or line break (which the history's text
// form splits), and a word used once and then forgotten.
const Sentences kUsed = {
    {"你好"}, {"你好"}, {"世界"}, {"今天", "天气", "不错"}, {"我们", "的"},
    {"中华人民共和国"}, {"下午三点开会"}, {"一 二"}, {"三\n四"}, {"忘词"},
};
const char* const kForgotten = "忘词";

std::string utf8(char32_t c) {
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

class UserModelTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN");
        ASSERT_TRUE(file_);
        reference_ = std::make_unique<libime::UserLanguageModel>(file_);
        // The words of the history, their parts, words it never saw (known to
        // the system model or not), the sentence marks, and words of one
        // character the system model knows, before and after each other.
        std::vector<std::string> texts = {"你好", "世界", "今天", "天气", "不错", "我们", "的",
                                          "中华人民共和国", "下午三点开会", "一 二", "一", "二",
                                          "三\n四", "三", "四", kForgotten, "中国", "人民",
                                          "钕钚锝", "qwerty", "<s>", "</s>"};
        for (char32_t c = 0x4E00; c < 0x4E00 + 2000; c += 29) texts.push_back(utf8(c));
        for (const std::string& t : texts) words_.emplace_back(t, reference_->index(t));
        for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) everyCharacter_.emplace_back(utf8(c), reference_->index(utf8(c)));
        ends_.emplace_back("", reference_->endSentence());
        ends_.emplace_back("</s>", reference_->endSentence());
    }

    void use(libime::UserLanguageModel& reference, UserModel& model, const Sentences& sentences) {
        for (const auto& s : sentences) {
            reference.history().add(s);
            model.addToHistory(s);
        }
    }

    // Every (word before, word) pair from the start of a sentence, and every
    // word before the end: the same score and the same state after, which the
    // next word's score then reads.
    void expectSameScores(const libime::UserLanguageModel& reference, const UserModel& model) {
        // Twice: the second time the indexes come from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            for (const libime::WordNode& w : words_) {
                EXPECT_EQ(model.index(w.word()), w.idx()) << w.word();
                EXPECT_EQ(model.isUnknown(w.idx(), w.word()), reference.isUnknown(w.idx(), w.word())) << w.word();
            }
        }
        size_t fast = 0;
        auto same = [&](const libime::State& from, const libime::WordNode& word, libime::State& ref,
                         libime::State& ours, const std::string& what) {
            std::memset(ref.data(), 0x5A, ref.size());
            std::memset(ours.data(), 0x5A, ours.size());
            float expected = reference.score(from, word, ref);
            float got = model.score(from, word, ours);
            EXPECT_EQ(got, expected) << what;
            EXPECT_EQ(std::memcmp(ref.data(), ours.data(), ref.size()), 0) << what << ": state";
        };
        for (const libime::WordNode& first : words_) {
            libime::State afterFirst, ours;
            same(reference.beginState(), first, afterFirst, ours, "<s> " + first.word());
            for (const libime::WordNode& second : words_) {
                libime::State afterSecond, end, ours2;
                same(afterFirst, second, afterSecond, ours2, first.word() + " " + second.word());
                fast += !model.mayBeInHistory(second.word());
                usedAlone_ += model.mayBeInHistory(second.word()) &&
                              !model.mayFollowInHistory(first.word(), second.word());
                if (&second == &words_.front()) {
                    for (const libime::WordNode& e : ends_) {
                        same(afterFirst, e, end, ours2, first.word() + " end");
                    }
                }
            }
        }
        // Most words were never used: the comparison covered the fast path.
        EXPECT_GT(fast, words_.size() * words_.size() / 2);
        // Every character after a few words: system scores from common
        // to unknown, densely enough to cover every bound the fast path
        // draws between them.
        for (const libime::WordNode& first : words_) {
            if (first.word().size() == 3 && first.word() != "的") continue;
            libime::State afterFirst, ours;
            same(reference.beginState(), first, afterFirst, ours, "<s> " + first.word());
            for (const libime::WordNode& second : everyCharacter_) {
                libime::State after, ours2;
                same(afterFirst, second, after, ours2, first.word() + " " + second.word());
            }
        }
    }

    // Pairs compared where the word was used but never after the word
    // before: its history score alone was taken.
    size_t usedAlone_ = 0;
    std::shared_ptr<const libime::StaticLanguageModelFile> file_;
    std::unique_ptr<libime::UserLanguageModel> reference_;
    std::vector<libime::WordNode> words_;
    std::vector<libime::WordNode> ends_;
    std::vector<libime::WordNode> everyCharacter_;
};

TEST_F(UserModelTest, ScoresAsLibimeWithWordsAddedAndForgotten) {
    UserModel model(file_);
    expectSameScores(*reference_, model);  // empty history
    use(*reference_, model, kUsed);
    expectSameScores(*reference_, model);
    EXPECT_GT(usedAlone_, 100u);
    // Forgetting changes the history's score of the words left alone.
    reference_->history().forget(kForgotten);
    model.forget(kForgotten);
    EXPECT_TRUE(model.mayBeInHistory("你好"));
    EXPECT_FALSE(model.mayBeInHistory("中国"));
    expectSameScores(*reference_, model);
}

TEST_F(UserModelTest, ScoresAsLibimeWithALoadedOrClearedHistory) {
    UserModel model(file_);
    use(*reference_, model, kUsed);
    std::stringstream saved;
    model.save(saved);

    // The loaded words were never added through this model.
    UserModel loaded(file_);
    loaded.load(saved);
    expectSameScores(*reference_, loaded);

    libime::UserLanguageModel emptyReference(file_);
    loaded.clearHistory();
    expectSameScores(emptyReference, loaded);
    use(emptyReference, loaded, {{"世界", "和平"}});
    expectSameScores(emptyReference, loaded);
}

// The sentence's end node has no text, and the model scores it as a word the
// history never saw (the scores above cover it): that holds only while the
// history refuses such a word.
TEST_F(UserModelTest, TheHistoryTakesNoWordWithoutText) {
    EXPECT_ANY_THROW(reference_->history().add({"好", ""}));
    UserModel model(file_);
    EXPECT_FALSE(model.mayBeInHistory(""));
}

// More words than the index cache holds, looked up in turns: slots are
// taken over by other words and must never answer for them.
TEST_F(UserModelTest, IndexesAsTheSystemModelWhenWordsOutnumberTheCache) {
    UserModel model(file_);
    std::vector<std::string> texts;
    for (char32_t c = 0x4E00; c < 0x4E00 + 6000; ++c) texts.push_back(utf8(c));
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; c += 3) texts.push_back(utf8(c) + utf8(c + 1));
    texts.push_back(std::string(40, 'a'));  // longer than a slot holds
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::string& t : texts) ASSERT_EQ(model.index(t), reference_->index(t)) << t;
    }
}

}  // namespace
}  // namespace zorath
