/*
 * Tests the pad's two writing pages against a fake module, reading what they show from labels
 * found by object name. Several cases emit the canvas's callbacks directly with a ready list and
 * so skip the drawing; one writes a real stroke and lets queued answers come back through the
 * module. Checks right after a direct emit can follow at once, while requests and answers travel
 * through the event loop and have to be waited for.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "fake_module.h"
#include "hwwidget.h"
#include "imehwregionlabel.h"
#include "mwhwwidget.h"
#include "pad_test_util.h"
#include "specialsymbol.h"
#include "symbolpanelbar.h"
#include "wordlabel.h"

using namespace pad_test;

namespace {

QString text(QWidget* page, const char* label) { return page->findChild<QLabel*>(label)->text(); }
QString utf8(const char* s) { return QString::fromUtf8(s); }

class SingleCharacterPage : public ::testing::Test {
protected:
    void SetUp() override {
        page.reset(new HWWidget());
        page->resize(546, 384);
        page->show();
    }
    // Returns everything sent so far, not just n entries. A function with a return value cannot
    // use ASSERT, so a timeout is only recorded here and callers check the size themselves before
    // indexing.
    std::vector<ImeParamsBody> requests(size_t n) {
        EXPECT_TRUE(waitUntil([&] { return module.requests().size() >= n; })) << "fewer than " << n << " requests";
        return module.requests();
    }
    // Restarts the running stroke-end timer with a zero interval, so it fires on the next turn of
    // the event loop instead of after its usual wait. The timer must already be active, which
    // takes a stroke first.
    void liftPen() {
        QTimer& timer = page->canvas()->timer(ImeHWRegionLabel::StrokeEndTimer);
        ASSERT_TRUE(timer.isActive());
        timer.start(0);
    }

    // Declared before the page so that it exists first and outlives it: members are destroyed in
    // reverse order.
    FakeModule module;
    std::unique_ptr<HWWidget> page;
};

TEST_F(SingleCharacterPage, AFreshResultFillsTheGridThePhrasesAndThePinyin) {
    // Fifteen entries: twelve single characters with pinyin, then words of two, three and four
    // characters without. The first group feeds the grid and the pinyin list, the second the
    // phrase labels from label_11 on.
    QVariantList fresh = results({{"yi", "一"}, {"er", "二"}, {"san", "三"}, {"si", "四"}, {"wu", "五"},
                                  {"liu|lu", "六"}, {"qi", "七"}, {"ba", "八"}, {"jiu", "九"}, {"shi", "十"},
                                  {"shi", "什"}, {"mo", "么"}, {"", "一二"}, {"", "三四五"}, {"", "一二三四"}});
    emit page->canvas()->single_word_callback(fresh);

    EXPECT_EQ(text(page.get(), "label"), utf8("一"));
    EXPECT_EQ(text(page.get(), "label_1"), utf8("一"));
    EXPECT_EQ(text(page.get(), "label_2"), utf8("二"));
    EXPECT_EQ(text(page.get(), "label_9"), utf8("九"));
    EXPECT_EQ(text(page.get(), "label_11"), utf8("一二"));
    EXPECT_EQ(text(page.get(), "label_12"), utf8("三四五"));
    EXPECT_EQ(text(page.get(), "label_13"), "") << "four characters are too long for a phrase";
    ASSERT_EQ(page->pinyinList().size(), 12);
    // The sixth entry came in as "liu|lu": the bar between alternative readings becomes a comma.
    EXPECT_EQ(page->pinyinList()[5], "liu,lu");
    EXPECT_EQ(text(page.get(), "label_pinyin"), "yi");
    EXPECT_EQ(page->firstCandidate(), utf8("一"));

    // The page asks for the first candidate's associated words at once.
    const auto sent = requests(1);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, "wordAssociation");
    EXPECT_EQ(sent[0].data, "一");
    EXPECT_EQ(page->associationCount(), 1);

    // With the association asked for, this list is taken as its answer and each word is joined to
    // the first candidate. "一" with "个" and "样" gives two phrases; with "二三四" it would have four
    // characters, so it takes no label and "一样" moves up to label_12.
    emit page->canvas()->single_word_callback(results({{"", "个"}, {"", "二三四"}, {"", "样"}}));
    EXPECT_EQ(text(page.get(), "label_11"), utf8("一个"));
    EXPECT_EQ(text(page.get(), "label_12"), utf8("一样"));
    EXPECT_EQ(text(page.get(), "label_2"), utf8("二")) << "the grid keeps the recognition's candidates";
    EXPECT_FALSE(page->findChild<QLabel*>("label_1")->isEnabled()) << "the first candidate is highlighted";

    // Moving over a candidate previews it with its pinyin.
    WordLabel* sixth = page->findChild<WordLabel*>("label_6");
    // A move with no button held, sent to the label itself, as when the pointer merely passes over
    // it.
    QMouseEvent move(QEvent::MouseMove, QPoint(2, 2), sixth->mapToGlobal(QPoint(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sixth, &move);
    EXPECT_EQ(text(page.get(), "label"), utf8("六"));
    EXPECT_EQ(text(page.get(), "label_pinyin"), "liu,lu");
}

TEST_F(SingleCharacterPage, WritingPickingAndCommittingThroughTheModule) {
    module.answerWith({{"wo", "我"}, {"zhao|zhuo", "着"}, {"", "我们"}});  // the recognition
    module.answerWith({{"men", "们"}, {"de", "的"}});                     // its association
    module.answerWith({{"hao", "好"}});                                   // the association after the commit
    QWidget* canvas = page->canvas();
    stroke(canvas, {{40, 40}, {80, 90}});
    liftPen();
    // The recognition brings just one phrase, "我们", for label_11. Text in label_12 therefore
    // proves that the association's answer has arrived too: "我" joined with "的".
    ASSERT_TRUE(waitUntil([&] { return text(page.get(), "label_12") == utf8("我的"); }));
    EXPECT_EQ(text(page.get(), "label_2"), utf8("着"));
    EXPECT_EQ(page->pinyinList(), (QVector<QString>{"wo", "zhao,zhuo"}));

    // A double click commits the first candidate and asks what follows it.
    click(canvas, {100, 100});
    // Two plain press and release pairs at one spot; sendEvent adds no double-click event, so the
    // canvas has to recognise the pair itself.
    click(canvas, {100, 100});
    const auto sent = requests(4);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0].command, "process");
    EXPECT_EQ(sent[1].command, "wordAssociation");
    EXPECT_EQ(sent[2].command, "commit");
    EXPECT_EQ(*sent[2].param("str"), "我");
    EXPECT_EQ(sent[3].command, "wordAssociation");
    EXPECT_EQ(sent[3].data, "我");
    ASSERT_TRUE(waitUntil([&] { return text(page.get(), "label_1") == utf8("好"); }))
        << "the association after a commit is shown like a fresh result";
    // One association followed the recognition and one the commit. Showing "好" asked for no third,
    // which is also why the next commit is the fifth request.
    EXPECT_EQ(page->associationCount(), 2);
    EXPECT_TRUE(page->canvas()->writtenPoints().isEmpty());

    // A click on a candidate commits that one.
    QTest::mouseClick(page->findChild<WordLabel*>("label_1"), Qt::LeftButton);
    const auto after = requests(6);
    ASSERT_GE(after.size(), 6u);
    EXPECT_EQ(after[4].command, "commit");
    EXPECT_EQ(*after[4].param("str"), "好");
}

TEST_F(SingleCharacterPage, AnErrorAnswerEmptiesThePage) {
    emit page->canvas()->single_word_callback(results({{"wo", "我"}}));
    ASSERT_EQ(text(page.get(), "label_1"), utf8("我"));
    // Taken after the first result has asked for its association, so that emptying the page can be
    // shown to ask for nothing more.
    const int count = page->associationCount();
    emit page->canvas()->grpc_response(-1);
    EXPECT_EQ(text(page.get(), "label_1"), "");
    EXPECT_EQ(text(page.get(), "label"), "");
    EXPECT_TRUE(page->pinyinList().isEmpty());
    EXPECT_EQ(page->associationCount(), count);
}

TEST_F(SingleCharacterPage, TheFunctionBarSwitchesTheSymbolPanel) {
    auto* expand = page->findChild<QPushButton*>("ZhanKaiBtn");
    auto* collapse = page->findChild<QPushButton*>("ShouQiBtn");
    auto* panel = page->findChild<SpecialSymbol*>();
    EXPECT_FALSE(expand->isEnabled()) << "the editing keys have one row only";
    EXPECT_EQ(panel->findChildren<QPushButton*>("toolButton").size(), 10);

    page->findChild<QPushButton*>("ime_shuzi_btn")->click();
    EXPECT_TRUE(expand->isEnabled());
    // The bar's buttons exclude each other: choosing the digits unchecks the editing keys.
    EXPECT_EQ(page->symbolBar()->functionStyle(), 2);
    EXPECT_FALSE(page->findChild<QPushButton*>("Ime_function_btn")->isChecked());
    expand->click();
    EXPECT_TRUE(expand->isHidden());
    EXPECT_FALSE(collapse->isHidden());
    // Four rows of ten cells, against the single row shown while collapsed.
    EXPECT_EQ(panel->findChildren<QPushButton*>("toolButton").size(), 40) << "the whole digits table";

    page->findChild<QPushButton*>("ime_shuzi_btn")->click();
    EXPECT_TRUE(page->findChild<QPushButton*>("ime_shuzi_btn")->isChecked()) << "the current style stays checked";

    // A symbol is committed as it is; the strokes stay.
    panel->findChildren<QPushButton*>("toolButton")[10]->click();  // 〇
    const auto sent = requests(1);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, "commit");
    EXPECT_EQ(*sent[0].param("str"), "〇");
}

class LinePage : public ::testing::Test {
protected:
    void SetUp() override {
        page.reset(new MWHWWidget());
        page->resize(518, 380);
        page->show();
    }
    // Labels count from 0 here, unlike label_1 on the other page. The temporary byte array lives
    // until the call to text() has returned, so its pointer stays valid.
    QString candidate(int i) { return text(page.get(), QString("label_hx_%1").arg(i).toUtf8().constData()); }

    FakeModule module;
    std::unique_ptr<MWHWWidget> page;
};

TEST_F(LinePage, ShowsUpToFortyWordsEachInItsOwnLabel) {
    QVariantList list = results({{"", "你好"}, {"", "x"}, {"", "世界"}});
    // An entry that is no map leaves its own label empty; the next word still goes to label 2 and
    // does not move up.
    list[1] = QString("not a map");
    emit page->canvas()->multi_word_callback(list);
    EXPECT_EQ(candidate(0), utf8("你好"));
    EXPECT_EQ(candidate(1), "");
    EXPECT_EQ(candidate(2), utf8("世界"));
    EXPECT_EQ(candidate(3), "");

    QVariantList many;
    // Numbers 0 to 44 for labels 0 to 39: the last label shows "39", the other five words are
    // dropped and no label is added.
    for (int i = 0; i < 45; ++i) many << QVariantMap{{"word", QString::number(i)}};
    emit page->canvas()->multi_word_callback(many);
    EXPECT_EQ(candidate(39), "39");
    EXPECT_EQ(page->findChildren<WordLabel*>().size(), MWHWWidget::kCandidateLabels);

    emit page->canvas()->grpc_response(-1);
    EXPECT_EQ(candidate(0), "");
}

TEST_F(LinePage, TheWheelDoesNotScrollTheCanvas) {
    auto* area = page->findChild<QScrollArea*>("scrollArea");
    // One notch downwards. The canvas is far larger than the page, so the area has room to scroll,
    // and a bar still at 0 means the wheel was ignored.
    QWheelEvent wheel(QPointF(50, 50), area->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(0, -120),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(page->canvas()->size(), QSize(7000, 5000));
}

}  // namespace
