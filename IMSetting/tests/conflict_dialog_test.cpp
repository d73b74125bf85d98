// The conflict-process list: the rows shown for the stored value and the
// value written back after editing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSettings>

#include "appconfiguration.h"
#include "conflictdialog.h"
#include "mycustomtable.h"
#include "temp_home.h"

namespace {

const char kKey[] = "common/conflict_name";

class ConflictList : public ::testing::Test {
protected:
    void store(const QString& value) {
        AppConfiguration config;
        config.writeConfigurationByNode(kKey, value);
    }
    QString stored() const {
        QSettings file(AppConfiguration::settingsFilePath(), QSettings::IniFormat);
        return file.value(kKey).toString();
    }
    static QStringList rows(ConflictDialog& dialog) {
        QStringList texts;
        MyCustomTable* table = dialog.table();
        for (int row = 1; row < table->rowCount(); ++row)
            texts << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
        return texts;
    }
    static void clickRow(ConflictDialog& dialog, int row) {
        emit dialog.table()->itemClicked(dialog.table()->item(row, 0));
    }
    static void press(ConflictDialog& dialog, const char* button) {
        dialog.findChild<QPushButton*>(button)->click();
    }

    wenlora::testing::TempHome home_;
};

TEST_F(ConflictList, DefaultNamesAreListedUnderTheTitle) {
    ConflictDialog dialog;
    EXPECT_EQ(dialog.table()->item(0, 0)->text(), "进程名称");
    EXPECT_FALSE(dialog.table()->item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(rows(dialog), (QStringList{"sogou-qimpanel-watchdog", "sogou-qimpanel", "sogouImeService",
                                         "sogouImeService-watchdog"}));
}

TEST_F(ConflictList, EmptyNamesAreDroppedWhenWritten) {
    store("a;;b");
    ConflictDialog dialog;
    EXPECT_EQ(rows(dialog), (QStringList{"a", "", "b"}));
    dialog.flushContent();
    EXPECT_EQ(stored(), "a;b");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "b"}));
}

TEST_F(ConflictList, EmptySettingShowsOneEmptyRowAndWritesEmptyText) {
    store("");
    ConflictDialog dialog;
    EXPECT_EQ(rows(dialog), QStringList{""});
    dialog.flushContent();
    EXPECT_EQ(stored(), "");
}

TEST_F(ConflictList, DeleteRemovesTheRowClickedLast) {
    store("a;b;c;d");
    ConflictDialog dialog;
    press(dialog, "pushButton_del");  // nothing clicked yet
    EXPECT_EQ(rows(dialog).size(), 4);
    clickRow(dialog, 0);  // the title row
    press(dialog, "pushButton_del");
    EXPECT_EQ(rows(dialog).size(), 4);

    clickRow(dialog, 2);
    press(dialog, "pushButton_del");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "c", "d"}));
    press(dialog, "pushButton_del");  // the row that moved up
    EXPECT_EQ(rows(dialog), (QStringList{"a", "d"}));
    dialog.flushContent();
    EXPECT_EQ(stored(), "a;d");
}

TEST_F(ConflictList, AddedRowIsEditedInPlaceAndDeleteStillMeansTheClickedRow) {
    store("a;b");
    ConflictDialog dialog;
    clickRow(dialog, 1);
    press(dialog, "pushButton_add");
    ASSERT_EQ(rows(dialog), (QStringList{"a", "b", ""}));
    dialog.table()->item(3, 0)->setText("fcitx-qimpanel");
    press(dialog, "pushButton_del");
    EXPECT_EQ(rows(dialog), (QStringList{"b", "fcitx-qimpanel"}));
    dialog.table()->item(1, 0)->setText("");  // erased by the user
    dialog.flushContent();
    EXPECT_EQ(stored(), "fcitx-qimpanel");
    EXPECT_EQ(rows(dialog), QStringList{"fcitx-qimpanel"});
}

}  // namespace
