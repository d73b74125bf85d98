// The conflict-process list: the rows shown for the stored value and the
// value written back after editing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QSettings>

#include "appconfiguration.h"
#include "conflictdialog.h"
#include "mycustomtable.h"
#include "temp_home.h"

namespace {

// Section and key joined by a slash, the way QSettings addresses an entry of an INI file. The same
// path serves for writing and for reading back.
const char kKey[] = "common/conflict_name";

// Gives each test a home of its own. A test calls store() before it builds the dialog, since the
// rows are expected to be there straight after construction.
class ConflictList : public ::testing::Test {
protected:
    void store(const QString& value) {
        AppConfiguration config;
        config.writeConfigurationByNode(kKey, value);
    }
    // Opens the settings file itself instead of asking the dialog. A missing key also reads as
    // empty text, so "" does not tell the two apart.
    QString stored() const {
        QSettings file(AppConfiguration::settingsFilePath(), QSettings::IniFormat);
        return file.value(kKey).toString();
    }
    static QStringList rows(ConflictDialog& dialog) {
        QStringList texts;
        MyCustomTable* table = dialog.table();
        // Starts at 1 to skip the title row. A cell without an item reads as empty text, so the
        // result has one entry per row.
        for (int row = 1; row < table->rowCount(); ++row)
            texts << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
        return texts;
    }
    // Emits the signal without a mouse event. Rows count from the title: 0 is the title, 1 the
    // first name.
    static void clickRow(ConflictDialog& dialog, int row) {
        emit dialog.table()->itemClicked(dialog.table()->item(row, 0));
    }
    static void press(ConflictDialog& dialog, const char* button) {
        dialog.findChild<QPushButton*>(button)->click();
    }

    // Built before the test body and destroyed after it, so it outlasts the dialogs, which are
    // locals there.
    wenlora::testing::TempHome home_;
};

// Nothing is stored first, so these four names come from the default.
TEST_F(ConflictList, DefaultNamesAreListedUnderTheTitle) {
    ConflictDialog dialog;
    EXPECT_EQ(dialog.table()->item(0, 0)->text(), "进程名称");
    EXPECT_FALSE(dialog.table()->item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(rows(dialog), (QStringList{"sogou-qimpanel-watchdog", "sogou-qimpanel", "sogouImeService",
                                         "sogouImeService-watchdog"}));
}

// Splitting "a;;b" keeps the empty middle part as a row. Writing drops it, and the table is then
// filled again from what was written.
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

    // Row 2 is "b". After its removal "c" moves up to row 2, so the next press without a click
    // takes "c" and leaves "a" and "d".
    clickRow(dialog, 2);
    press(dialog, "pushButton_del");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "c", "d"}));
    press(dialog, "pushButton_del");  // the row that moved up
    EXPECT_EQ(rows(dialog), (QStringList{"a", "d"}));
    dialog.flushContent();
    EXPECT_EQ(stored(), "a;d");
}

// "-" removes the row shown selected: after "+" that is the new row, never a
// row clicked before it.
TEST_F(ConflictList, DeleteAfterAddRemovesTheAddedRow) {
    // Rows 1 to 4 are "a", "", "b", "c". Adding appends row 5 and moves the selection from "c" to
    // it, so "-" takes row 5 and "c" survives. The second "+" leaves a new empty row, which
    // flushContent() drops together with the stored one.
    store("a;;b;c");
    ConflictDialog dialog;
    clickRow(dialog, 4);  // "c"
    press(dialog, "pushButton_add");
    press(dialog, "pushButton_del");
    press(dialog, "pushButton_add");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "", "b", "c", ""}));
    dialog.flushContent();
    EXPECT_EQ(stored(), "a;b;c");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "b", "c"}));

    // A deletion leaves the row that moved up selected, and only a row
    // shown selected is removed.
    clickRow(dialog, 1);
    // Row 4 is added and named. Deleting row 2 ("b") brings "c" up, deleting again brings
    // "fcitx-qimpanel" up, and the third press removes that last row. The fourth then finds
    // nothing selected and leaves "a".
    press(dialog, "pushButton_add");
    dialog.table()->item(4, 0)->setText("fcitx-qimpanel");
    clickRow(dialog, 2);
    press(dialog, "pushButton_del");
    // value(0) on an empty list gives an invalid index with row -1, so a lost selection fails the
    // check instead of crashing.
    EXPECT_EQ(dialog.table()->selectionModel()->selectedRows().value(0).row(), 2);
    press(dialog, "pushButton_del");
    EXPECT_EQ(rows(dialog), (QStringList{"a", "fcitx-qimpanel"}));
    press(dialog, "pushButton_del");
    press(dialog, "pushButton_del");  // the last row went: nothing is selected
    EXPECT_EQ(rows(dialog), QStringList{"a"});
    dialog.table()->item(1, 0)->setText("");  // erased by the user
    dialog.flushContent();
    EXPECT_EQ(stored(), "");
    // After this flush just the title row is left, whereas a dialog built on an empty setting
    // starts with one empty row.
    EXPECT_TRUE(rows(dialog).isEmpty());
}

// The list is stored ";"-joined: a ";" in a name would make it two names.
TEST_F(ConflictList, NamesCannotHoldTheSeparator) {
    store("a");
    ConflictDialog dialog;
    dialog.show();
    MyCustomTable* table = dialog.table();
    table->editItem(table->item(1, 0));
    // The open cell editor is a child of the table's viewport, not of the dialog directly.
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Typed key by key, so ";" alone is refused and the letters around it are taken.
    QTest::keyClicks(editor, "x;y");
    EXPECT_EQ(editor->text(), "xy");
    editor->selectAll();
    // Inserted as one piece over the selected text. The whole piece is refused and the old text
    // comes back, not "pq".
    editor->insert("p;q");  // a paste
    EXPECT_EQ(editor->text(), "xy");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->item(1, 0)->text() == "xy"; }, 5000));  // committed queued
    dialog.flushContent();
    EXPECT_EQ(stored(), "xy");
}

TEST_F(ConflictList, ListTheFileRefusesShowsTheStoredNamesAgain) {
    store("a;b");
    ConflictDialog dialog;
    // Locked after the dialog has read its rows, so it is the write that fails. Both the renamed
    // row and the added one must be gone afterwards.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(AppConfiguration::settingsFilePath().toStdString()));
    dialog.table()->item(1, 0)->setText("renamed");
    press(dialog, "pushButton_add");
    EXPECT_EQ(dialog.flushContent(), AppConfiguration::kWriteFailed);
    EXPECT_EQ(rows(dialog), (QStringList{"a", "b"}));
}

}  // namespace
