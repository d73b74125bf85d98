#include "imehwregionlabel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "fake_module.h"
#include "pad_test_util.h"

using namespace pad_test;

namespace {

// The two canvases of the pad against a module-side server.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        line.reset(new ImeHWRegionLabel());
        line->setBackgroundStyle(1);
        line->resize(800, 400);
        single.reset(new ImeHWRegionLabel());
        single->setBackgroundStyle(0);
        single->resize(340, 330);
    }

    // The requests the module got, once there are `n` (the GUI thread runs
    // meanwhile, so the pad's timers fire).
    std::vector<ImeParamsBody> requests(size_t n) {
        EXPECT_TRUE(waitUntil([&] { return module.requests().size() >= n; })) << "fewer than " << n << " requests";
        return module.requests();
    }
    // Recognition starts when the stroke timer runs out; fired at once here.
    static void liftPen(ImeHWRegionLabel& canvas) { fireNow(canvas.timer(ImeHWRegionLabel::StrokeEndTimer), 200); }
    static void fireNow(QTimer& timer, int interval) {
        ASSERT_TRUE(timer.isActive());
        ASSERT_EQ(timer.interval(), interval);
        timer.start(0);
        ASSERT_TRUE(waitUntil([&] { return !timer.isActive(); }));
        timer.setInterval(interval);
    }

    FakeModule module;
    std::unique_ptr<ImeHWRegionLabel> line;
    std::unique_ptr<ImeHWRegionLabel> single;
};

TEST_F(Canvas, StrokesWrittenInQuickSuccessionGoInOnePointsDocument) {
    stroke(single.get(), {{10, 10}, {12, 14}});
    EXPECT_TRUE(single->timer(ImeHWRegionLabel::StrokeEndTimer).isActive());
    stroke(single.get(), {{20, 20}, {21, 22}});  // its press stopped the first timer
    liftPen(*single);
    module.answerWith({});
    const auto sent = requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].clientname, "wenloraSpecificHwr");
    EXPECT_EQ(sent[0].command, "process");
    EXPECT_EQ(sent[0].params, (ImeGrpcParam{{"recogManner", "4096"}}));
    EXPECT_EQ(sent[0].data,
              "{\"points\": [{\"x\":10, \"y\":10},{\"x\":12, \"y\":14},{\"x\":12, \"y\":14},{\"x\":-1,\"y\":-1},"
              "{\"x\":20, \"y\":20},{\"x\":21, \"y\":22},{\"x\":21, \"y\":22},{\"x\":-1,\"y\":-1}]}");
}

TEST_F(Canvas, AnswersReachTheCanvasOfTheirMannerErrorsReachBoth) {
    // The canvases emit on the link's thread; collected queued on this one,
    // as the pages receive them.
    QObject here;
    std::vector<QVariantList> singleWords, lineWords;
    std::vector<int> singleErrors, lineErrors;
    QObject::connect(single.get(), &ImeHWRegionLabel::single_word_callback, &here,
            [&](QVariantList words) { singleWords.push_back(words); });
    QObject::connect(line.get(), &ImeHWRegionLabel::multi_word_callback, &here,
            [&](QVariantList words) { lineWords.push_back(words); });
    QObject::connect(single.get(), &ImeHWRegionLabel::grpc_response, &here, [&](int code) { singleErrors.push_back(code); });
    QObject::connect(line.get(), &ImeHWRegionLabel::grpc_response, &here, [&](int code) { lineErrors.push_back(code); });

    module.answerWith({{"wo", "我"}, {"zhao|zhuo", "着"}});
    module.answerWithData("null\n");  // no candidates at all
    module.answerWithData("{\"results\":{\"word\":\"x\"}}\n");  // no array: dropped
    module.answerWithData("not json");
    module.answerWithError(-1, "Empty points");
    stroke(single.get(), {{10, 10}, {30, 30}});
    liftPen(*single);
    ASSERT_TRUE(waitUntil([&] { return singleWords.size() == 1; }));
    const QVariantList& words = singleWords[0];
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[1].toMap().value("word").toString(), QString::fromUtf8("着"));
    EXPECT_EQ(words[1].toMap().value("pinyin").toString(), "zhao|zhuo");

    for (int i = 0; i < 4; ++i) single->invokeEngine();
    ASSERT_TRUE(waitUntil([&] { return singleErrors.size() == 1 && lineErrors.size() == 1; }));
    EXPECT_EQ(singleErrors[0], -1);
    ASSERT_EQ(singleWords.size(), 2u) << "malformed answers never reach the pages";
    EXPECT_TRUE(singleWords[1].isEmpty()) << "null empties the candidates";
    EXPECT_TRUE(lineWords.empty()) << "the line canvas ignores the single-character answers";
}

TEST_F(Canvas, AClickRemovesTheLastStrokeADoubleClickCommits) {
    QSignalSpy commitFirst(single.get(), &ImeHWRegionLabel::triggerMouseDbKeydown);
    stroke(single.get(), {{10, 10}, {30, 30}});
    stroke(single.get(), {{50, 50}, {60, 70}});
    ASSERT_EQ(single->writtenPoints().size(), 6);

    click(single.get(), {100, 100});
    EXPECT_EQ(single->writtenPoints().size(), 6) << "the click's own points are gone at once";
    QTimer& clickWindow = single->timer(ImeHWRegionLabel::ClickTimer);
    fireNow(clickWindow, 450);
    EXPECT_EQ(single->writtenPoints().size(), 3);
    const auto sent = requests(1);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, "{\"points\": [{\"x\":10, \"y\":10},{\"x\":30, \"y\":30},{\"x\":30, \"y\":30},"
                            "{\"x\":-1,\"y\":-1}]}")
        << "the rest is recognised again";

    click(single.get(), {100, 100});
    click(single.get(), {100, 100});
    EXPECT_EQ(commitFirst.size(), 1);
    EXPECT_EQ(single->writtenPoints().size(), 3) << "a double click removes no stroke";
    EXPECT_FALSE(clickWindow.isActive());
    EXPECT_FALSE(single->timer(ImeHWRegionLabel::PenLiftTimer).isActive());

    rightPress(single.get(), {5, 5});
    EXPECT_EQ(single->writtenPoints().size(), 3) << "only the left button writes";
}

TEST_F(Canvas, ALongLineIsRecognisedIncrementally) {
    std::vector<QPoint> longStroke;
    for (int i = 0; i <= 302; ++i) longStroke.push_back(QPoint(10 + i, 100 + (i % 101)));  // y 100 to 200
    stroke(line.get(), longStroke);
    ASSERT_EQ(line->writtenPoints().size(), 304);
    liftPen(*line);
    const auto first = requests(1);
    ASSERT_GE(first.size(), 1u);
    EXPECT_EQ(first[0].params, (ImeGrpcParam{{"recogManner", "8193"},
                                             {"online", "1"},
                                             {"left", "0"},
                                             {"top", "85"},
                                             {"right", "800"},
                                             {"bottom", "217"}}));
    EXPECT_EQ(first[0].data, ImeHWRegionLabel::pointsText(line->writtenPoints()).toStdString());
    EXPECT_TRUE(line->shadesShown());

    stroke(line.get(), {{400, 150}, {410, 160}});
    liftPen(*line);
    const auto second = requests(2);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[1].params, (ImeGrpcParam{{"recogManner", "8193"}, {"online", "1"}}));
    EXPECT_EQ(second[1].data, "{\"points\": [{\"x\":400, \"y\":150},{\"x\":410, \"y\":160},{\"x\":410, \"y\":160},"
                              "{\"x\":-1,\"y\":-1}]}")
        << "only the points since the last request";
    EXPECT_EQ(line->writingBandTop(), 85) << "the band is kept while the shades show";

    line->HWOperator("overwrite", "");
    EXPECT_TRUE(line->writtenPoints().isEmpty());
    EXPECT_FALSE(line->shadesShown());
}

TEST_F(Canvas, ACommittedCandidateIsFollowedByItsAssociation) {
    stroke(single.get(), {{10, 10}, {30, 30}});
    // No recognition of this ink: on a loaded machine the pen-lift timer
    // could otherwise run out before the commit and add a "process".
    single->timer(ImeHWRegionLabel::StrokeEndTimer).stop();
    single->HWOperator("fristscreen", QString::fromUtf8("我"));
    EXPECT_TRUE(single->writtenPoints().isEmpty());
    single->HWOperator("association", QString::fromUtf8("你"));  // asked already since the last recognition
    single->HWOperator("fristscreen", "");                        // nothing to commit
    single->HWOperator("symbolscreen", "fake_left");
    const auto sent = requests(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].command, "commit");
    EXPECT_EQ(sent[0].params, (ImeGrpcParam{{"str", "我"}}));
    EXPECT_TRUE(sent[0].data.empty());
    EXPECT_EQ(sent[1].command, "wordAssociation");
    EXPECT_EQ(sent[1].params, (ImeGrpcParam{{"recogManner", "4096"}}));
    EXPECT_EQ(sent[1].data, "我");
    EXPECT_EQ(sent[2].command, "commit");
    EXPECT_EQ(sent[2].params, (ImeGrpcParam{{"str", "fake_left"}}));
}

}  // namespace
