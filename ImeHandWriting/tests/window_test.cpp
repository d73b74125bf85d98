/*
 * Tests the symbol panel, its tables and the pad's main window. The panel turns a table into a
 * grid of buttons and reports a pressed cell through one signal, which a spy records; the tests
 * address cells by their position in the grid, row after row. The window cases cover tab switching
 * with a size per tab, resizing at the frame's edges, and how a new pen or theme reaches the
 * pages. The theme is shared by the whole process, so cases that change it return to light.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <algorithm>
#include <memory>

#include "hw_symbol_tables.h"
#include "hwwidget.h"
#include "imehwregionlabel.h"
#include "mainwindow.h"
#include "mwhwwidget.h"
#include "pad_test_util.h"
#include "pad_resources.h"
#include "specialsymbol.h"
#include "TableStyleLabel.h"
#include "wtk/theme.h"
#include "xpushbutton.h"

namespace {

// Lists the buttons in the order they were added to the grid, ten to a row, so index = row * 10 +
// column. Without a grid, or with an emptied one, the list is empty; an item that is no
// XPushButton would appear as a null pointer.
QVector<XPushButton*> cells(SpecialSymbol& panel) {
    QVector<XPushButton*> buttons;
    auto* grid = panel.findChild<QGridLayout*>("gridLayout");
    for (int i = 0; grid && i < grid->count(); ++i) buttons << qobject_cast<XPushButton*>(grid->itemAt(i)->widget());
    return buttons;
}

// Every entry is dereferenced, so the list must hold no null pointers.
int enabledCount(const QVector<XPushButton*>& buttons) {
    return std::count_if(buttons.begin(), buttons.end(), [](XPushButton* b) { return b->isEnabled(); });
}

class SymbolPanel : public ::testing::Test {
protected:
    // The pictures come from the compiled-in resources, which have to be registered before a
    // button loads its icon.
    static void SetUpTestSuite() { pad_resources::init(); }
    // Runs after a failed case as well, so a dark theme does not leak into the next one.
    void TearDown() override { wtk::ThemeManager::instance()->setThemeType(wtk::LightType); }
    SpecialSymbol panel;
    // Must follow the panel: members are initialised in order of declaration, and the spy connects
    // to the panel at once.
    QSignalSpy pressed{&panel, &SpecialSymbol::triggerTableSymbolPress};
};

TEST_F(SymbolPanel, EditingKeysSendTheirNames) {
    panel.addControls(200, 10, mini_gongneng, false);
    const auto buttons = cells(panel);
    ASSERT_EQ(buttons.size(), 10);
    EXPECT_EQ(enabledCount(buttons), 7);
    EXPECT_EQ(buttons[2]->normalIcon(), ":/res/xia-inactive.svg");
    EXPECT_EQ(buttons[2]->hoverIcon(), ":/res/xia-active.svg");
    EXPECT_FALSE(buttons[2]->icon().isNull()) << "the picture is in the resource set";
    // The first two arguments are the size of one cell: ten columns of 200 and one row of 10 give
    // 2000 by 10.
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 2000, 10));
    buttons[2]->click();
    buttons[6]->click();
    // click() on a disabled button emits nothing, so three clicks leave two recorded signals.
    buttons[8]->click();  // disabled
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[0][0].toString(), "fake_down");
    EXPECT_EQ(pressed[1][0].toString(), "fake_enter");
}

TEST_F(SymbolPanel, AWholeTableWithBordersSharedBetweenCells) {
    panel.addControls(200, 10, textBiaoDian, true);
    const auto buttons = cells(panel);
    // Six rows of ten, seven of the cells disabled.
    ASSERT_EQ(buttons.size(), 60);
    EXPECT_EQ(enabledCount(buttons), 53);
    // Row 3, column 2, both counted from 0.
    buttons[32]->click();  // 《》
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][0].toString(), QString::fromUtf8("《》"));
    // The arguments after the theme flag are row, column, row count and column count. A cell
    // leaves out its right and bottom borders where a neighbour's border takes their place, so
    // index 9 in the last column keeps the right one and index 59 in the last row the bottom one.
    EXPECT_EQ(buttons[0]->styleSheet(), SpecialSymbol::cellStyle(true, 0, 0, 6, 10));
    EXPECT_TRUE(buttons[0]->styleSheet().contains("border-right: none;border-bottom: none;"));
    EXPECT_FALSE(buttons[9]->styleSheet().contains("border-right: none;")) << "the last column keeps its border";
    EXPECT_FALSE(buttons[59]->styleSheet().contains("border-bottom: none;")) << "so does the last row";

    // False stands for the dark theme; cells already in place are restyled without being built
    // again.
    panel.updateThemeEvent(false);
    EXPECT_TRUE(buttons[0]->styleSheet().contains("background-color: #424242;"));
    panel.clearLayout();
    EXPECT_TRUE(cells(panel).isEmpty());
}

TEST_F(SymbolPanel, DarkEditingKeysHoverWithTheActivePictures) {
    // Set before the cells are made: here they must come out dark from the start, with no theme
    // change afterwards.
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    panel.addControls(200, 10, mini_gongneng_dark, false);
    const auto buttons = cells(panel);
    EXPECT_EQ(buttons[0]->normalIcon(), ":/res/zuo-dark.svg");
    EXPECT_EQ(buttons[0]->pressIcon(), ":/res/zuo-active.svg");
    EXPECT_TRUE(buttons[0]->styleSheet().contains("background-color: #424242;"));
}

TEST(PadSymbolTables, DigitsAndPunctuation) {
    ASSERT_EQ(textShuZi.size(), 4);
    EXPECT_EQ(textShuZi[3][4], QString::fromUtf8("亿"));
    // The last digits row is filled up with empty texts after "亿". Every row needs ten entries, or
    // positions in the grid would no longer match the table.
    EXPECT_TRUE(textShuZi[3][5].isEmpty());
    EXPECT_EQ(textBiaoDian[1][3], "\\");
    EXPECT_EQ(textBiaoDian[0][8], QString(QChar(0x2026)));
    EXPECT_EQ(textZiMu[5][5], "Z");
    for (const auto* table : {&textShuZi, &textZiMu, &textBiaoDian})
        for (const auto& row : *table) EXPECT_EQ(row.size(), 10);
}

class PadWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pad_resources::init(); }
    void SetUp() override {
        window.reset(new MainWindow());
        window->show();
    }
    // A press is enough to switch tabs; no release is sent.
    void pressTab(const char* label) { QTest::mousePress(window->findChild<TableStyleLabel*>(label), Qt::LeftButton); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PadWindow, TabsSwitchPagesAndEachTabKeepsItsSize) {
    EXPECT_EQ(window->size(), QSize(620, 430));
    EXPECT_TRUE(window->findChild<QPushButton*>("SymbolMini")->isHidden());
    pressTab("MoreWordHWLabel");
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_FALSE(window->linePage()->isHidden());
    // Resized while the line tab is selected, so this size belongs to that tab. Pressing the
    // selected tab again must not reset it, and the other tab returns to its own 620 by 430.
    window->resize(900, 600);

    pressTab("MoreWordHWLabel");  // already selected
    EXPECT_EQ(window->size(), QSize(900, 600));
    pressTab("OneWordHWLabel");
    EXPECT_EQ(window->currentPage(), 0);
    EXPECT_EQ(window->size(), QSize(620, 430));
    EXPECT_EQ(window->findChild<TableStyleLabel*>("OneWordHWLabel")->styleSheet(),
              "font: 10pt 'Noto Sans';color:#FFFFFF;background-color:#1987F6;");
    pressTab("MoreWordHWLabel");
    EXPECT_EQ(window->size(), QSize(900, 600)) << "the line tab keeps the size it was given";
}

TEST_F(PadWindow, EdgesOfTheFrameResizeIt) {
    // QRect's right and bottom are inclusive: 100 + 620 - 1 = 719 and 100 + 430 - 1 = 529. The
    // border that reacts is three pixels wide, so x = 102 still counts as left and 103 no longer
    // does.
    const QRect frame(100, 100, 620, 430);  // right 719, bottom 529
    struct Case {
        QPoint at;
        MainWindow::Edge edge;
        Qt::CursorShape cursor;
    } cases[] = {
        {{101, 101}, MainWindow::TopLeft, Qt::SizeFDiagCursor},   {{100, 528}, MainWindow::BottomLeft, Qt::SizeBDiagCursor},
        {{102, 300}, MainWindow::Left, Qt::SizeHorCursor},        {{719, 529}, MainWindow::BottomRight, Qt::SizeFDiagCursor},
        {{717, 100}, MainWindow::TopRight, Qt::SizeBDiagCursor},  {{718, 300}, MainWindow::Right, Qt::SizeHorCursor},
        {{400, 102}, MainWindow::Top, Qt::SizeVerCursor},         {{400, 527}, MainWindow::Bottom, Qt::SizeVerCursor},
        {{103, 300}, MainWindow::NoEdge, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        // A shape none of the cases expects, so a cursor that was not set is noticed, also where
        // there is no edge.
        Qt::CursorShape cursor = Qt::BlankCursor;
        EXPECT_EQ(MainWindow::edgeAt(frame, c.at, &cursor), c.edge) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(cursor, c.cursor) << c.at.x() << "," << c.at.y();
    }
    const QSize minimum(610, 430);
    EXPECT_EQ(MainWindow::resizedFrame(frame, MainWindow::Left, {105, 300}, minimum).left(), 105)
        << "719 - 105 exceeds 610";
    // The comparison is strict: 719 - 109 is exactly 610, so the frame keeps its old left edge.
    EXPECT_EQ(MainWindow::resizedFrame(frame, MainWindow::Left, {109, 300}, minimum).left(), 100)
        << "719 - 109 does not";
    // The new corner lies one pixel before the pointer, at 799 and 699. With inclusive corners
    // that makes 700 by 600, the pointer's distance from the top left.
    EXPECT_EQ(MainWindow::resizedFrame(frame, MainWindow::BottomRight, {800, 700}, minimum),
              QRect(QPoint(100, 100), QPoint(799, 699)));
}

TEST_F(PadWindow, ThePenDialogMakesBothPagesTakeUpTheNewPen) {
    window->findChild<QPushButton*>("HWSetting")->click();
    EXPECT_TRUE(window->penSettings().isVisible());
    QSignalSpy changed(&window->penSettings(), &handwriting::Dialog::planChanged);
    // The pen-lift switch. It is set without touching the rest, then OK both announces the new
    // plan and closes the dialog.
    window->penSettings().findChild<QCheckBox*>("checkBox")->setChecked(true);
    emit window->penSettings().findChild<QPushButton*>("pushButton_2")->released();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(window->penSettings().isVisible());
    for (ImeHWRegionLabel* canvas : {window->singleCharacterPage()->canvas(), window->linePage()->canvas()}) {
        // One of the pages is hidden, but events sent directly reach its canvas all the same. The
        // pen-lift timer runs after a stroke if the canvas has taken up the switch.
        pad_test::stroke(canvas, {{10, 10}, {20, 30}});
        EXPECT_TRUE(canvas->timer(ImeHWRegionLabel::PenLiftTimer).isActive()) << "pen-lift on for both pages";
    }
}

TEST_F(PadWindow, TheThemeRepaintsTheTabColumn) {
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    EXPECT_TRUE(window->findChild<QWidget*>("widget_left")->styleSheet().contains("#797c83 60%"));
    // Checks the way back and also restores the light theme, as this fixture has no TearDown to do
    // so.
    wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    EXPECT_TRUE(window->findChild<QWidget*>("widget_left")->styleSheet().contains("#d3d3d3"));
}

}  // namespace
