// The dictionary table: rows and store change together, links are reported.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "accounts_test_support.h"
#include "customtable.h"
#include "temp_home.h"

using accounts_test::utf16File;
using wenlora::testing::TempHome;

namespace {

// Set up as the settings program's dictionary page does.
void setUpPhraseTable(CustomTable& table) {
    table.resize(421, 150);
    // Type 0 shows the custom phrases and type 1 the installed dictionaries.
    table.setTableType(0);
    // The edit column, then the delete column.
    table.setClickedEvent(3, 4);
    table.setRowCount(1);
    // The last column has no width and holds the serial by which the store finds a row.
    table.setColumnCount(6);
    const int widths[] = {80, 135, 85, 60, 60, 0};
    for (int i = 0; i < 6; ++i) table.setColumnWidth(i, widths[i]);
    // Once the setup is done the table already shows the stored rows, so a test writes the file
    // before it makes the table.
    table.addTableTitle({"缩写", "自定义短语", "排列位置", "操作", "", "0"});
}

void setUpInstalledTable(CustomTable& table) {
    table.resize(421, 200);
    table.setTableType(1);
    // With -1 no column counts as an edit link.
    table.setClickedEvent(-1, 4);
    table.setRowCount(1);
    table.setColumnCount(6);
    // The id, the unused edit column and the serial are hidden by a width of 0.
    const int widths[] = {0, 220, 140, 0, 60, 0};
    for (int i = 0; i < 6; ++i) table.setColumnWidth(i, widths[i]);
    table.addTableTitle({"", "词库名称", "词条数", "", "操作", "0"});
}

void click(CustomTable& table, int row, int column) {
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

QString background(const CustomTable& table, int row, int column) {
    // QColor::name gives lower-case hex digits; the tests compare with capitals.
    return table.item(row, column)->background().color().name().toUpper();
}

void writePhrases(const TempHome& home, const QString& lines) {
    const std::string folder = home.home() + "/.config/wenlora";
    ASSERT_TRUE(wenlora::testing::makeDirs(folder));
    // The string is built with its length, so the zero bytes of UTF-16 text are kept.
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/usercustom.bin", utf16File(lines).toStdString()));
}

TEST(CustomTable, LinksAreReportedWithTheirRowAndNothingElseIs) {
    TempHome home;
    writePhrases(home, "nh=1,你好\nzj=2,再见\n");
    CustomTable phrases;
    setUpPhraseTable(phrases);
    phrases.show();
    QSignalSpy edits(&phrases, &CustomTable::updateClicked);
    QSignalSpy deletes(&phrases, &CustomTable::deleteClicked);
    ASSERT_EQ(phrases.rowCount(), 3);
    EXPECT_EQ(phrases.item(1, 3)->text(), "编辑");
    EXPECT_EQ(phrases.item(1, 4)->text(), "删除");
    EXPECT_EQ(phrases.item(1, 4)->foreground().color().name().toUpper(), "#0F66C2");

    click(phrases, 0, 3);  // title row
    click(phrases, 2, 0);  // not a link
    click(phrases, 2, 3);
    click(phrases, 1, 4);
    ASSERT_EQ(edits.count(), 1);
    // The signal gives the row of the table, where the title is row 0, and not the serial.
    EXPECT_EQ(edits[0][0].toInt(), 2);
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes[0][0].toInt(), 1);

    CustomTable installed;
    setUpInstalledTable(installed);
    installed.insertRowContent({"1001", "地理名词", "20", CustomTable::kEditMarker, CustomTable::kDeleteMarker});
    // A column without width cannot be hit by a click. It is widened so that the missing signal
    // can only come from the setting of -1.
    installed.setColumnWidth(3, 60);
    installed.show();
    QSignalSpy installedEdits(&installed, &CustomTable::updateClicked);
    click(installed, 1, 3);
    EXPECT_EQ(installedEdits.count(), 0) << "the installed list has no edit column";
}

TEST(CustomTable, ANewRowIsStoredAtOnceAndFoundByItsSerial) {
    TempHome home;
    CustomTable phrases;
    setUpPhraseTable(phrases);
    // Five texts are given; the table fills the sixth cell with the serial the store returns.
    phrases.insertRowContent({"nh", "你好", "1", CustomTable::kEditMarker, CustomTable::kDeleteMarker});
    ASSERT_EQ(phrases.rowCount(), 2);
    EXPECT_EQ(phrases.item(1, 5)->text(), "1");
    EXPECT_EQ(wenlora::testing::readFile(home.home() + "/.config/wenlora/usercustom.bin"),
              utf16File("nh=1,你好\n").toStdString());

    phrases.insertRowContent({"zj", "再见", "2", CustomTable::kEditMarker, CustomTable::kDeleteMarker});
    phrases.removeRowContent(1);
    // After the removal zj is in row 1 but keeps serial 2. The update has to go through that
    // serial: using the row number would look for the phrase just deleted.
    phrases.updateRowContent(1, {"zj", "再会", "3"});
    QVector<QString> shown;
    // Fills the given vector with the cells a user can edit: key, phrase and position.
    phrases.getRowContent(1, shown);
    EXPECT_EQ(shown, QVector<QString>({"zj", "再会", "3"})) << "no link texts, no serial";
    EXPECT_EQ(wenlora::testing::readFile(home.home() + "/.config/wenlora/usercustom.bin"),
              utf16File("zj=3,再会\n").toStdString());
    ASSERT_EQ(phrases.getUserDict().size(), 1);
    EXPECT_EQ(phrases.getUserDict()[0].serial, "2");
}

TEST(CustomTable, RemovingARowStripesTheRowsAfresh) {
    TempHome home;
    writePhrases(home, "a=1,x\nb=2,y\nc=3,z\n");
    CustomTable phrases;
    setUpPhraseTable(phrases);
    // Even rows are tinted and odd rows white, the title in row 0 included.
    EXPECT_EQ(background(phrases, 2, 0), "#EFF2F7");
    phrases.removeRowContent(1);
    ASSERT_EQ(phrases.rowCount(), 3);
    EXPECT_EQ(background(phrases, 0, 1), "#EFF2F7");
    EXPECT_EQ(background(phrases, 1, 0), "#FFFFFF");
    // c moves from row 3, which was white, to row 2 and must be tinted now; b goes the other way.
    // Colours that merely moved along with their cells would be wrong in both.
    EXPECT_EQ(background(phrases, 2, 0), "#EFF2F7");
    EXPECT_EQ(phrases.item(1, 0)->text(), "b");
}

TEST(CustomTable, RefreshShowsWhatTheStorageHoldsNow) {
    TempHome home;
    writePhrases(home, "a=1,x\n");
    CustomTable phrases;
    setUpPhraseTable(phrases);
    // Changes the file behind the table's back, so the old row stays until the refresh.
    writePhrases(home, "b=2,y\nc=3,z\n");
    phrases.refresh();
    ASSERT_EQ(phrases.rowCount(), 3);
    EXPECT_EQ(phrases.item(0, 1)->text(), "自定义短语");
    EXPECT_EQ(phrases.item(1, 0)->text(), "b");
    // The serials start afresh with the refresh: c is the second phrase and gets 2.
    EXPECT_EQ(phrases.item(2, 5)->text(), "2");
    EXPECT_EQ(phrases.getUserDict().size(), 2);
}

}  // namespace
