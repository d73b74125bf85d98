/*
 * Builds real grid pages and checks them from outside: buttons are found by their place in the
 * layout, clicked, and compared by text, style and emitted signal. The border rule is tested on a
 * small table of uneven rows, first through the static cellBorders and then on a built page.
 */
#include "specialsymbol.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The button at (row, column) of a built page.
QPushButton* buttonAt(SpecialSymbol& page, int row, int column) {
    auto* grid = page.findChild<QGridLayout*>("gridLayout");
    // A position without a cell has no layout item, so this is checked before widget() is called
    // on it.
    if (!grid || !grid->itemAtPosition(row, column)) return nullptr;
    return qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget());
}

TEST(SymbolGridPage, OneButtonPerCellAndOnlySymbolsEmit) {
    SpecialSymbol page;
    page.addControls(textBiaoDian);
    // Connected before the first click, since a spy records only what is emitted after its
    // creation.
    QSignalSpy pressed(&page, &SpecialSymbol::triggerTableSymbolPress);

    // Marker cells count too: 12 rows of 13 cells make 156 buttons.
    EXPECT_EQ(page.findChildren<QPushButton*>("toolButton").size(), 12 * 13);
    QPushButton* ampersand = buttonAt(page, 10, 1);
    ASSERT_NE(ampersand, nullptr);
    EXPECT_EQ(ampersand->text(), "&&") << "doubled, so Qt shows one ampersand";
    ampersand->click();
    QPushButton* ellipsis = buttonAt(page, 0, 11);
    ASSERT_NE(ellipsis, nullptr);
    ellipsis->click();
    QPushButton* marker = buttonAt(page, 0, 12);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->text().isEmpty());
    EXPECT_EQ(marker->styleSheet(), "QPushButton{border:none;outline:none;}");
    marker->click();
    buttonAt(page, 2, 0)->click();  // a spacer row

    // Four buttons were clicked, but the marker and the spacer cell must stay silent.
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[0][0].toString(), "&&");
    EXPECT_EQ(pressed[1][0].toString(), QString::fromUtf8("……"));
    EXPECT_EQ(buttonAt(page, 2, 0)->minimumHeight(), 29) << "a spacer row keeps its height";
    EXPECT_EQ(page.findChild<QWidget*>("scrollAreaWidgetContents")->minimumSize(), QSize(421, 330));
}

TEST(SymbolGridPage, NeighbouringSymbolsShareOneBorder) {
    // The middle row is one cell shorter, so the c at row 0, column 3 has nothing below it.
    // Looking down from there must not read past the end of that row.
    const SymbolTable rows = {
        {"a", "b", "A", "c"},
        {"d", "A", "e"},
        {"f", "g", "h", "i"},
    };
    struct Case {
        int row, column;
        QString borders;
    } cases[] = {
        {0, 0, "border-right: none;border-bottom: none;"},  // symbols right and below
        {0, 1, ""},                                         // marker right and below
        {0, 3, ""},                                         // last in its row, the row below is shorter
        {1, 0, "border-bottom: none;"},                     // marker to the right
        {1, 2, "border-bottom: none;"},                     // last of a short row
        {2, 0, "border-right: none;"},                      // last row
        {2, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecialSymbol::cellBorders(rows, c.row, c.column), c.borders) << c.row << "," << c.column;

    SpecialSymbol page;
    page.addControls(rows);
    // One cell with two shared sides and one with none show that the page puts cellBorders into
    // the style's %1.
    EXPECT_EQ(buttonAt(page, 0, 0)->styleSheet(), toolBtn_sytle.arg("border-right: none;border-bottom: none;"));
    EXPECT_EQ(buttonAt(page, 2, 3)->styleSheet(), toolBtn_sytle.arg(""));
}

}  // namespace
