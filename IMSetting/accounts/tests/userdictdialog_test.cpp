// The custom-phrase editor: only valid text gets in, empty fields are named.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "accounts_test_support.h"
#include "userdictdialog.h"

using accounts_test::child;

namespace {

class PhraseEditor : public ::testing::Test {
protected:
    // The pointers refer to widgets owned by the editor, which is built anew for each test.
    void SetUp() override {
        abbreviation = child<QLineEdit>(editor, "lineEdit");
        phrase = child<QLineEdit>(editor, "lineEdit_2");
        position = child<QComboBox>(editor, "comboBox_hx");
        confirm = child<QPushButton>(editor, "pushButton_2");
        abbreviationMissing = child<QLabel>(editor, "label_5");
        phraseMissing = child<QLabel>(editor, "label_6");
    }
    UserDictDialog editor;
    QLineEdit* abbreviation;
    QLineEdit* phrase;
    QComboBox* position;
    QPushButton* confirm;
    QLabel* abbreviationMissing;
    QLabel* phraseMissing;
};

TEST_F(PhraseEditor, EmptyFieldsAreNamedAndTheDialogStaysOpen) {
    QSignalSpy added(&editor, &UserDictDialog::newUserDict);
    editor.show();
    confirm->click();
    EXPECT_TRUE(abbreviationMissing->isVisible());
    EXPECT_TRUE(phraseMissing->isVisible());
    QTest::keyClicks(abbreviation, "nh");
    // The marks are worked out again on each click: the abbreviation is filled now, so its mark
    // goes while the phrase's stays.
    confirm->click();
    EXPECT_FALSE(abbreviationMissing->isVisible());
    EXPECT_TRUE(phraseMissing->isVisible());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(added.count(), 0);
}

TEST_F(PhraseEditor, OnlyValidTextCanBeTyped) {
    editor.show();
    // Refused keys are dropped one at a time and typing goes on: "B" and "1" are left out, which
    // leaves "acd".
    QTest::keyClicks(abbreviation, "aBc1d");
    EXPECT_EQ(abbreviation->text(), "acd");
    // Three letters are already there, so 13 of the 20 fit before the limit of 16.
    QTest::keyClicks(abbreviation, QString(20, 'x'));
    EXPECT_EQ(abbreviation->text().size(), 16);

    position->lineEdit()->clear();
    // The first 0 is refused, 1 and 0 are taken, and the last 0 would be a third digit.
    QTest::keyClicks(position->lineEdit(), "0100");
    EXPECT_EQ(position->currentText(), "10") << "no leading 0, no third digit";

    // The comma is refused, but "=" is allowed inside a phrase.
    QTest::keyClicks(phrase, "a,b=c");
    EXPECT_EQ(phrase->text(), "ab=c");
    // insert() offers the whole string at once, as pasting does. It is refused as a whole, so not
    // even the "x" gets in.
    phrase->insert("x\ny");
    EXPECT_EQ(phrase->text(), "ab=c") << "a pasted line break would split the file's line";
}

TEST_F(PhraseEditor, AddAndEditReportAbbreviationPositionPhrase) {
    QSignalSpy added(&editor, &UserDictDialog::newUserDict);
    QSignalSpy edited(&editor, &UserDictDialog::updateUserDict);

    editor.clear();
    QTest::keyClicks(abbreviation, "nh");
    phrase->insert("你好=hi");
    // The list starts at position 1, so index 2 is reported as "3".
    position->setCurrentIndex(2);
    confirm->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toString(), "nh");
    EXPECT_EQ(added[0][1].toString(), "3");
    EXPECT_EQ(added[0][2].toString(), "你好=hi");
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    // setValue() takes the phrase before the position, while both signals carry the position
    // before the phrase; hence "42" is value 1 of the signal. The call also switches the editor to
    // editing, so confirming emits updateUserDict.
    editor.setValue("zj", "再见", "42");
    EXPECT_EQ(position->currentText(), "42");
    confirm->click();
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][1].toString(), "42");

    editor.clear();
    EXPECT_TRUE(abbreviation->text().isEmpty());
    EXPECT_EQ(position->currentText(), "1");
    // The editor was closed by the confirmation, so isVisible() would be false in any case;
    // isVisibleTo() checks the label's own state.
    EXPECT_FALSE(abbreviationMissing->isVisibleTo(&editor));
    QTest::keyClicks(abbreviation, "a");
    QTest::keyClicks(phrase, "b");
    confirm->click();
    EXPECT_EQ(added.count(), 2) << "after clear() the editor adds again";
}

TEST_F(PhraseEditor, AnEmptiedPositionIsRefusedWithAMessage) {
    QSignalSpy added(&editor, &UserDictDialog::newUserDict);
    QSignalSpy edited(&editor, &UserDictDialog::updateUserDict);
    QLabel* hint = child<QLabel>(editor, "label_8");
    editor.show();
    QTest::keyClicks(abbreviation, "nh");
    phrase->insert("你好");
    // Abbreviation and phrase are filled, so the empty position is the one reason left to refuse.
    position->lineEdit()->clear();
    confirm->click();
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(hint->text().contains("不能为空")) << hint->text().toStdString();

    // The refused dialog stays usable: filling in the position and confirming again is enough.
    QTest::keyClicks(position->lineEdit(), "7");
    confirm->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][1].toString(), "7");
    EXPECT_FALSE(hint->text().contains("不能为空")) << "the next opening starts with the plain hint";

    // A stored row with an empty position is not saved back unchanged.
    editor.setValue("zj", "再见", "");
    // The accepted confirmation above closed the editor, so it is opened again for the stored row.
    editor.show();
    confirm->click();
    EXPECT_EQ(edited.count(), 0);
    EXPECT_TRUE(hint->text().contains("不能为空"));
}

}  // namespace
