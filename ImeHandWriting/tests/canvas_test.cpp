/*
 * Drives a line canvas and a single-character canvas against a FakeModule, and checks the requests
 * that arrive there and the signals the canvases emit. A test draws with simulated mouse input,
 * runs a timer out at once instead of waiting for it, and lets the module answer from a script.
 * Requests and answers cross threads, so a check on them first waits for a count or runs the event
 * loop. Where a test expects that nothing happens, it gives the unwanted event time to arrive
 * before it looks.
 */
#include "imehwregionlabel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "fake_module.h"
#include "pad_test_util.h"
#include "penstyle.h"
#include "typing_stamp.h"

using namespace pad_test;

namespace {

// The two canvases of the pad against a module-side server.
class Canvas : public ::testing::Test {
protected:
    // Style 1 makes the line canvas, whose requests carry manner 8193, and style 0 the
    // single-character one with 4096. The line canvas's width of 800 comes back as the "right"
    // value in the incremental test.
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
        // A fatal assertion cannot be used in a function that returns a value, so a timeout only
        // records a failure and returns what has arrived. Callers therefore assert the size before
        // they index. More than `n` requests may come back.
        EXPECT_TRUE(waitUntil([&] { return module.requests().size() >= n; })) << "fewer than " << n << " requests";
        return module.requests();
    }
    // Recognition starts when the stroke timer runs out; fired at once here.
    static void liftPen(ImeHWRegionLabel& canvas) { fireNow(canvas.timer(ImeHWRegionLabel::StrokeEndTimer), 200); }
    // Runs a pending single-shot timer out through the event loop, after checking that it is
    // active with the expected interval. start(0) overwrites the interval, so it is put back at
    // the end; otherwise a later plain start() would fire at once and the next interval check
    // would fail.
    static void fireNow(QTimer& timer, int interval) {
        ASSERT_TRUE(timer.isActive());
        ASSERT_EQ(timer.interval(), interval);
        timer.start(0);
        ASSERT_TRUE(waitUntil([&] { return !timer.isActive(); }));
        timer.setInterval(interval);
    }

    // Declared before the canvases, so it is destroyed after them and the server outlives both.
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
    // Each stroke gives its drawn points, the last point once more, and then the mark -1,-1 that
    // ends it. Two points thus become four entries, and two strokes in one document eight.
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

    // The script is used up in order by five requests: the pen lift takes the two candidates, and
    // the four invokeEngine() calls below take the null, the object without an array, the text
    // that is not JSON, and the error.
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

    // These calls send the points again without the stroke timer. The error is scripted last, so
    // its arrival at both canvases is the sign that the three answers before it were handled. Of
    // those only the null adds an entry, which makes two in singleWords.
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
    // A stroke of n drawn points counts n + 1 here, so two strokes of two points give 6 and taking
    // one back leaves 3.
    ASSERT_EQ(single->writtenPoints().size(), 6);

    module.answerWith({{"yi", "一"}});
    click(single.get(), {100, 100});
    EXPECT_EQ(single->writtenPoints().size(), 6) << "the click's own points are gone at once";
    QTimer& clickWindow = single->timer(ImeHWRegionLabel::ClickTimer);
    // A single click takes effect only when the click window closes without a second click; until
    // then it could still become a double click.
    fireNow(clickWindow, 450);
    EXPECT_EQ(single->writtenPoints().size(), 3);
    // The first request already holds the first stroke alone, which also shows that the two
    // strokes were not sent together before the click took effect.
    const auto sent = requests(1);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, "{\"points\": [{\"x\":10, \"y\":10},{\"x\":30, \"y\":30},{\"x\":30, \"y\":30},"
                            "{\"x\":-1,\"y\":-1}]}")
        << "the rest is recognised again";

    click(single.get(), {100, 100});
    click(single.get(), {100, 100});
    ASSERT_TRUE(waitUntil([&] { return commitFirst.size() == 1; })) << "once the recognition is answered";
    EXPECT_EQ(single->writtenPoints().size(), 3) << "a double click removes no stroke";
    // A click window left open would still take a stroke back after the commit.
    EXPECT_FALSE(clickWindow.isActive());
    EXPECT_FALSE(single->timer(ImeHWRegionLabel::PenLiftTimer).isActive());

    rightPress(single.get(), {5, 5});
    EXPECT_EQ(single->writtenPoints().size(), 3) << "only the left button writes";
}

TEST_F(Canvas, ADoubleClickRightAfterStrokesCommitsTheirFreshCandidates) {
    // The page's view: candidates shown, then the commit of the first one.
    QObject here;
    // Both signals write to one list, so the test can check their order and not just their number.
    std::vector<std::string> events;
    QObject::connect(single.get(), &ImeHWRegionLabel::single_word_callback, &here, [&](QVariantList words) {
        events.push_back("shown " + words.value(0).toMap().value("word").toString().toStdString());
    });
    QObject::connect(single.get(), &ImeHWRegionLabel::triggerMouseDbKeydown, &here,
                     [&] { events.push_back("commit first"); });
    module.answerWith({{"yi", "一"}});
    stroke(single.get(), {{10, 50}, {90, 50}});
    liftPen(*single);
    ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));

    // 十: the second stroke, and at once a double click, inside its 200 ms.
    module.answerWith({{"shi", "十"}});
    // The stroke timer has not run out when the double click comes, so the double click has to
    // send both strokes itself and hold the commit until the answer is there. A commit at once
    // would take 一, the candidate still shown from the first stroke.
    stroke(single.get(), {{50, 10}, {50, 90}});
    click(single.get(), {100, 100});
    click(single.get(), {100, 100});
    const auto sent = requests(2);
    ASSERT_EQ(sent.size(), 2u) << "the pending strokes are recognised before the commit";
    EXPECT_EQ(sent[1].data, ImeHWRegionLabel::pointsText(single->writtenPoints()).toStdString());
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"shown 一", "shown 十", "commit first"}));

    // Without an answer the double click gives up and commits nothing.
    single->HWOperator("fristscreen", QString::fromUtf8("十"));
    stroke(single.get(), {{10, 10}, {20, 20}});
    click(single.get(), {100, 100});
    click(single.get(), {100, 100});
    QTimer& answerWait = single->timer(ImeHWRegionLabel::AnswerWaitTimer);
    fireNow(answerWait, 2000);
    // Gives a commit signal that was wrongly queued the chance to arrive, so that an unchanged
    // count of 3 means something.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(events.size(), 3u);
}

// With commit on pen lift, taking a stroke back (the button or a single
// click) leaves the rest on the canvas, waiting for the next stroke: 十 taken
// back to 一 must not type 一, also when the lift's commit already waits
// for the recognition's answer.
TEST_F(Canvas, TakingAStrokeBackNeverCommitsWhatIsLeft) {
    // The pen style is one shared instance, so the option set here reaches beyond this test and is
    // switched off again at the end.
    PenStyle* pen = PenStyle::instance();
    ASSERT_EQ(pen->setOnScreenEnable("2", true), 0);
    const auto takeBackByButton = [&] { single->HWOperator("drawback", ""); };
    // A single click takes the stroke back only once its window has closed, so this way needs the
    // timer as well.
    const auto takeBackByClick = [&] {
        click(single.get(), {100, 100});
        fireNow(single->timer(ImeHWRegionLabel::ClickTimer), 450);
    };
    struct Case {
        const char* name;
        std::function<void()> takeBack;
        bool liftRanOut;  // the lift's commit waits for the answer already
    } cases[] = {{"退一笔", takeBackByButton, false},
                 {"single click", takeBackByClick, false},
                 {"退一笔 while the commit waits", takeBackByButton, true}};
    for (const Case& c : cases) {
        // A fresh canvas for each case, so no points, timers or waiting commit carry over from the
        // case before.
        single.reset(new ImeHWRegionLabel());
        single->setBackgroundStyle(0);
        single->resize(340, 330);
        QSignalSpy commitFirst(single.get(), &ImeHWRegionLabel::triggerMouseDbKeydown);
        QTimer& penLift = single->timer(ImeHWRegionLabel::PenLiftTimer);
        stroke(single.get(), {{10, 50}, {90, 50}});
        stroke(single.get(), {{50, 10}, {50, 90}});
        liftPen(*single);
        ASSERT_TRUE(penLift.isActive()) << c.name;
        // Running the lift timer out moves the commit on to waiting for the answer. In this case
        // the timer is inactive before the stroke is taken back, so the check that counts is the
        // one on commitFirst after the answers.
        if (c.liftRanOut) fireNow(penLift, 2000);
        c.takeBack();
        EXPECT_EQ(single->writtenPoints().size(), 3) << c.name;
        EXPECT_FALSE(penLift.isActive()) << c.name;
        // The answers to the recognitions of 十 and of 一 come in.
        for (int i = 0; i < 2; ++i) emit single->recognitionAnswered();
        // The commit would arrive through the event loop, so its absence is checked only after
        // several rounds.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(commitFirst.size(), 0) << c.name;

        stroke(single.get(), {{50, 10}, {50, 90}});
        EXPECT_TRUE(penLift.isActive()) << c.name << ": the next stroke starts the wait again";
    }
    pen->setOnScreenEnable("2", false);
}

TEST_F(Canvas, RewritingOrCommittingRightAfterAStrokeSendsNoEmptyRequest) {
    using Op = std::pair<const char*, const char*>;
    // Both operations empty the canvas while the stroke timer and the click window are pending. A
    // timer left running would then start a recognition with no points.
    for (const Op& op : {Op{"overwrite", ""}, Op{"fristscreen", "我"}}) {
        stroke(single.get(), {{10, 10}, {30, 30}});
        click(single.get(), {100, 100});  // a click window open as well
        single->HWOperator(op.first, QString::fromUtf8(op.second));
        EXPECT_FALSE(single->timer(ImeHWRegionLabel::StrokeEndTimer).isActive()) << op.first;
        EXPECT_FALSE(single->timer(ImeHWRegionLabel::ClickTimer).isActive()) << op.first;
    }
    QElapsedTimer clock;
    clock.start();
    // Waiting runs the event loop, so a stroke timer of 200 ms that was still armed would fire
    // within the 300 ms. The click window of 450 ms is longer than this wait and is covered by the
    // isActive() check above.
    waitUntil([&] { return clock.elapsed() > 300; });  // longer than the stroke timer
    // The "fristscreen" round sends a commit, so the list need not be empty; only a "process"
    // request would be wrong.
    for (const ImeParamsBody& request : module.requests())
        EXPECT_NE(request.command, "process") << request.data;
}

TEST_F(Canvas, AStrokeThroughMinusOneMinusOneStaysOneStroke) {
    // Negative coordinates are raised to 0: -1,-1 is sent as 0,0 and -3,8 as 0,8. Sent unchanged,
    // the second point would read as the mark that ends a stroke and would split this one in two.
    stroke(single.get(), {{5, 5}, {-1, -1}, {-3, 8}, {10, 10}});
    liftPen(*single);
    const auto sent = requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data,
              "{\"points\": [{\"x\":5, \"y\":5},{\"x\":0, \"y\":0},{\"x\":0, \"y\":8},{\"x\":10, \"y\":10},"
              "{\"x\":10, \"y\":10},{\"x\":-1,\"y\":-1}]}");
}

TEST_F(Canvas, ACommitThatWasNotTypedIsReportedOnceAndClearsNothing) {
    QObject here;
    std::vector<QString> notTyped;
    int errors = 0;
    // Both canvases are listened to, although only one commits, to show that the other does not
    // report the same answer.
    for (ImeHWRegionLabel* canvas : {single.get(), line.get()}) {
        QObject::connect(canvas, &ImeHWRegionLabel::commitNotTyped, &here, [&](QString t) { notTyped.push_back(t); });
        QObject::connect(canvas, &ImeHWRegionLabel::grpc_response, &here, [&](int) { ++errors; });
    }
    single->HWOperator("symbolscreen", QString::fromUtf8("，"));
    const auto sent = requests(1);
    ASSERT_EQ(sent.size(), 1u);
    // Typing is on in the module, so this refusal comes from the test itself. It is built from the
    // recorded request, as the module's own answers are.
    ASSERT_EQ(module.send(typing::notTypedAnswer(sent[0], "wenloraSpecificHwr", "focus moved")), 0);
    ASSERT_TRUE(waitUntil([&] { return !notTyped.empty(); }));
    // Exactly one entry from two listening canvases: the text is reported once, by one of them.
    EXPECT_EQ(notTyped, (std::vector<QString>{QString::fromUtf8("，")}));
    EXPECT_EQ(errors, 0) << "the candidates stay";
}

TEST_F(Canvas, ALongLineIsRecognisedIncrementally) {
    std::vector<QPoint> longStroke;
    // 303 points with x from 10 to 312 and y running from 100 to 200 again and again. With the
    // last point counted twice, the canvas holds 304.
    for (int i = 0; i <= 302; ++i) longStroke.push_back(QPoint(10 + i, 100 + (i % 101)));  // y 100 to 200
    stroke(line.get(), longStroke);
    ASSERT_EQ(line->writtenPoints().size(), 304);
    liftPen(*line);
    const auto first = requests(1);
    ASSERT_GE(first.size(), 1u);
    // The first incremental request also carries the writing band: the full width from 0 to 800,
    // and a height from 85 to 217 around strokes that reach from 100 to 200.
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
    // The band is left out of the second request, which carries nothing but the new stroke; the
    // 304 earlier points are not sent again.
    EXPECT_EQ(second[1].params, (ImeGrpcParam{{"recogManner", "8193"}, {"online", "1"}}));
    EXPECT_EQ(second[1].data, "{\"points\": [{\"x\":400, \"y\":150},{\"x\":410, \"y\":160},{\"x\":410, \"y\":160},"
                              "{\"x\":-1,\"y\":-1}]}")
        << "only the points since the last request";
    EXPECT_EQ(line->writingBandTop(), 85) << "the band is kept while the shades show";

    line->HWOperator("overwrite", "");
    EXPECT_TRUE(line->writtenPoints().isEmpty());
    EXPECT_FALSE(line->shadesShown());
}

// What may follow a committed word is asked for once the module typed it;
// a word that was not typed has no follow-ups.
TEST_F(Canvas, ACommittedCandidateIsFollowedByItsAssociationOnceTyped) {
    QObject here;
    std::vector<QString> notTyped;
    QObject::connect(single.get(), &ImeHWRegionLabel::commitNotTyped, &here, [&](QString t) { notTyped.push_back(t); });
    stroke(single.get(), {{10, 10}, {30, 30}});
    // Committing empties the canvas before the stroke timer runs out, so no "process" request gets
    // between the commit and its association. The module answers the commit as typed, and that
    // answer sets off the "wordAssociation" request.
    single->HWOperator("fristscreen", QString::fromUtf8("我"));
    EXPECT_TRUE(single->writtenPoints().isEmpty());
    single->HWOperator("association", QString::fromUtf8("你"));  // asked already since the last recognition
    single->HWOperator("fristscreen", "");                        // nothing to commit
    const auto sent = requests(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, "commit");
    EXPECT_EQ(*sent[0].param("str"), "我");
    EXPECT_NE(sent[0].param(typing::kParamActedAt), nullptr) << "stamped with the click";
    EXPECT_TRUE(sent[0].data.empty());
    EXPECT_EQ(sent[1].command, "wordAssociation") << "once the module answered that it typed 我";
    EXPECT_EQ(sent[1].params, (ImeGrpcParam{{"recogManner", "4096"}}));
    EXPECT_EQ(sent[1].data, "我");

    // From here the commit of 十 is refused, while "fake_left" gets no answer at all. The requests
    // should be the commit of 我, its association, the commit of 十 and the commit of "fake_left"; a
    // follow-up of 十 would make a fifth.
    module.setTyping(false);
    single->HWOperator("fristscreen", QString::fromUtf8("十"));
    single->HWOperator("symbolscreen", "fake_left");
    ASSERT_TRUE(waitUntil([&] { return !notTyped.empty(); }));
    EXPECT_EQ(notTyped, (std::vector<QString>{QString::fromUtf8("十")}));
    // The symbol's commit travels the link on its own: wait for it, then give
    // a follow-up of 十 the same chance to arrive.
    requests(4);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // Read again after the event rounds, since the list returned by requests(4) could not contain
    // a request that came later.
    const auto after = module.requests();
    ASSERT_EQ(after.size(), 4u) << "no follow-ups of 十";
    EXPECT_EQ(after[2].command, "commit");
    EXPECT_EQ(*after[3].param("str"), "fake_left");
    EXPECT_EQ(after[3].params.size(), 2u);
}

}  // namespace
