// The scorer of stroke orders against zinnia itself: for the drawn
// characters, in the order as written and in alternative orders, the scores
// of the model's classes must be zinnia's own for the ink in that order.
#include <gtest/gtest.h>
#include <zinnia.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "class_weights.h"
#include "drawn_ink.h"
#include "normaliser.h"
#include "order_scorer.h"
#include "stroke_orders.h"
#include "stroke_simplifier.h"

namespace scrivo {
namespace test {
namespace {

std::string readModel() {
    std::ifstream in(SCRIVO_ZINNIA_MODEL, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Stroke> canvasInk(const std::vector<Stroke>& strokes) {
    std::vector<Stroke> ink = normaliseToCanvas(strokes);
    for (Stroke& s : ink) s = simplifyStroke(s, 4.0, 48);
    return ink;
}

class OrderScoring : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_ = new std::string(readModel());
        zinnia_ = zinnia::Recognizer::create();
        ASSERT_TRUE(zinnia_->open(model_->data(), model_->size()));
    }
    static void TearDownTestSuite() {
        delete zinnia_;
        delete model_;
    }

    // zinnia's n best for the ink in the given order, by class name.
    static std::vector<std::pair<std::string, float>> zinniaBest(const std::vector<Stroke>& ink,
                                                                 const std::vector<std::size_t>& order,
                                                                 std::size_t n) {
        std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
        character->set_width(kCanvasSize);
        character->set_height(kCanvasSize);
        for (std::size_t p = 0; p < order.size(); ++p) {
            for (const Point& pt : ink[order[p]]) character->add(p, pt.x, pt.y);
        }
        std::unique_ptr<zinnia::Result> result(zinnia_->classify(*character, n));
        std::vector<std::pair<std::string, float>> best;
        for (std::size_t i = 0; result && i < result->size(); ++i) best.emplace_back(result->value(i), result->score(i));
        return best;
    }

    static std::string* model_;
    static zinnia::Recognizer* zinnia_;
};
std::string* OrderScoring::model_ = nullptr;
zinnia::Recognizer* OrderScoring::zinnia_ = nullptr;

TEST_F(OrderScoring, ClassTableReadsTheModelAndRefusesOtherBlocks) {
    ClassWeights classes;
    ASSERT_TRUE(classes.open(*model_));
    ASSERT_EQ(classes.size(), zinnia_->size());
    for (std::size_t c = 0; c < classes.size(); c += 997) EXPECT_EQ(classes.name(c), zinnia_->value(c));
    EXPECT_FALSE(classes.open(std::string_view(*model_).substr(0, model_->size() - 8)));
    EXPECT_EQ(classes.size(), 0u);
    std::string tampered = *model_;
    tampered[12 + 20] = '\xff';  // the first weight's index no longer ascends
    tampered[12 + 20 + 3] = '\x7f';
    EXPECT_FALSE(classes.open(tampered));
}

TEST_F(OrderScoring, EveryOrderScoresAsZinniaScoresTheInkInThatOrder) {
    ClassWeights classes;
    ASSERT_TRUE(classes.open(*model_));
    std::size_t checked = 0;
    for (const DrawnSample& s : readDrawnList("characters.list")) {
        if (checked++ % 6 != 0) continue;
        const std::vector<Stroke> ink = canvasInk(s.strokes);
        const std::vector<StrokeFeatures> features = strokeFeatures(ink, kCanvasSize);
        const std::vector<StrokeOrder> all = strokeOrders(ink.size());
        for (std::size_t v = 0; v < all.size(); ++v) {
            // Each order alone (cost 0): the classes zinnia ranks best, in its
            // order, with its scores.
            const std::vector<StrokeOrder> one{{all[v].strokes, 0.0f}};
            const OrderScores scores = scoreClasses(classes, features, one, 5);
            const std::vector<ClassScore>& ours = scores.best;
            const auto theirs = zinniaBest(ink, all[v].strokes, 5);
            ASSERT_EQ(ours.size(), theirs.size());
            EXPECT_EQ(classes.name(scores.firstAsWritten), theirs.front().first) << s.file << " order " << v;
            for (std::size_t i = 0; i < ours.size(); ++i) {
                EXPECT_EQ(classes.name(ours[i].index), theirs[i].first) << s.file << " order " << v << " #" << i;
                EXPECT_NEAR(ours[i].score, theirs[i].second, 1e-4) << s.file << " order " << v << " #" << i;
            }
        }
    }
}

TEST(StrokeOrders, TheOrderAsWrittenFirstThenEachAlternativeOnce) {
    using Order = std::vector<std::size_t>;
    const std::vector<StrokeOrder> orders = strokeOrders(7);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.front().strokes, (Order{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(orders.front().cost, 0.0f);
    const auto has = [&orders](const Order& wanted) {
        return std::any_of(orders.begin(), orders.end(), [&](const StrokeOrder& o) { return o.strokes == wanted; });
    };
    // 辶 written last and first, 右's first two strokes, the closing stroke of
    // 国 right after its frame, the falling stroke of 走 last.
    EXPECT_TRUE(has({4, 5, 6, 0, 1, 2, 3}));
    EXPECT_TRUE(has({3, 4, 5, 6, 0, 1, 2}));
    EXPECT_TRUE(has({1, 0, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(has({0, 1, 6, 2, 3, 4, 5}));
    EXPECT_TRUE(has({0, 1, 2, 3, 4, 6, 5}));
    EXPECT_TRUE(has({0, 2, 3, 4, 5, 6, 1}));
    for (std::size_t a = 0; a < orders.size(); ++a) {
        EXPECT_GT(a == 0 ? 1.0f : orders[a].cost, 0.0f);
        for (std::size_t b = a + 1; b < orders.size(); ++b) EXPECT_NE(orders[a].strokes, orders[b].strokes);
    }
    EXPECT_EQ(strokeOrders(1).size(), 1u);
    EXPECT_EQ(strokeOrders(2).size(), 2u);  // as written and swapped
}

}  // namespace
}  // namespace test
}  // namespace scrivo
