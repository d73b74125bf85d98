// The list of the browser: what the service lists, marked by what is installed.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "accounts_test_support.h"
#include "celltable.h"

using accounts_test::PrivateService;

namespace {

// Runs CellTable against a private service seeded with four dictionaries, two of a category and
// two of areas. display fills the rows below the title from that service and marks them by the
// installed rows it is given; a click on a download cell is then reported through downloadClicked.
// The service is declared before the table, so it exists first and is destroyed last, and the
// catalogue is seeded before a test calls display.
class CellTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(accounts_test::seedCatalogue(
            service.serviceDir(), {{"1001", "地理名词", "12", "北京\t1\n上海\t1\n"},
                                   {"1002", "美食词汇", "12", "火锅\t1\n"},
                                   {"1003", "北京地名", "area:beijing", "故宫\t1\n"},
                                   {"1004", "上海地名", "area:shanghai", "外滩\t1\n"}}));
        table.resize(411, 311);
        table.setRowCount(1);
        // The last two columns have no width: they carry the id and the download address of a row,
        // such as 1001 and local:1001.
        table.setColumnCount(5);
        const int widths[] = {210, 100, 100, 0, 0};
        for (int i = 0; i < 5; ++i) table.setColumnWidth(i, widths[i]);
        table.addTableTitle({"词库名称", "词条数", "操作", "0", "0"});
    }
    void click(int row, int column) {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table itself.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                          table.visualRect(table.model()->index(row, column)).center());
    }
    PrivateService service;
    CellTable table;
};

TEST_F(CellTableTest, ACategoryListsItsDictionariesMarkedByWhatIsInstalled) {
    // The row is matched by its id 1002; the count 1 in it plays no part in the mark.
    table.display(0, {UserDict{"1002", "美食词汇", "1", "1"}});
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(1, 0)->text(), "地理名词");
    // The count is the number of entries in the seeded text: two lines for 1001.
    EXPECT_EQ(table.item(1, 1)->text(), "2");
    EXPECT_EQ(table.item(1, 2)->text(), "下载");
    EXPECT_EQ(table.item(1, 2)->foreground().color().name(), "#0f66c2");
    EXPECT_EQ(table.item(1, 3)->text(), "1001");
    EXPECT_EQ(table.item(1, 4)->text(), "local:1001");
    EXPECT_EQ(table.item(2, 2)->text(), "已安装");
    EXPECT_EQ(table.item(2, 2)->foreground().color().name(), "#707070");

    table.display(2, {});
    EXPECT_EQ(table.rowCount(), 1) << "an empty category leaves the title row only";
    // A string selects by area: beijing finds the dictionary seeded with area:beijing.
    table.display(QString("beijing"), {});
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.item(1, 0)->text(), "北京地名");

    QMap<QString, QString> areas;
    table.getAllProvices(areas);
    EXPECT_EQ(areas.value("beijing"), "北京");
    EXPECT_EQ(areas.value("shanghai"), "上海");
}

TEST_F(CellTableTest, OnlyADownloadCellStartsADownload) {
    table.display(0, {UserDict{"1002", "美食词汇", "1", "1"}});
    table.show();
    QSignalSpy clicked(&table, &CellTable::downloadClicked);
    click(0, 2);
    click(1, 0);
    click(2, 2);  // installed
    EXPECT_EQ(clicked.count(), 0);
    click(1, 2);
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries a bare pointer that the receiver must delete, so the test takes
    // ownership.
    std::unique_ptr<UserDict> dict(clicked[0][0].value<UserDict*>());
    EXPECT_EQ(dict->key, "1001");
    EXPECT_EQ(dict->value, "地理名词");
    EXPECT_EQ(dict->number, "2");
    EXPECT_EQ(dict->serial, "1");
    EXPECT_EQ(clicked[0][1].toString(), "local:1001");

    // There are rows 0 to 2, so row 3 is past the end and must be ignored.
    table.updateRowContent(3, "x");
    table.updateRowContent(1, "正在下载...");
    EXPECT_EQ(table.item(1, 2)->text(), "正在下载...");
    click(1, 2);
    EXPECT_EQ(clicked.count(), 1) << "a cell no longer reading 下载 is no link";
}

}  // namespace
