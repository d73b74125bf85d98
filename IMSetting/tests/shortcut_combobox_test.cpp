// The hotkey choosers: a free letter is written at once, a letter another
// chooser holds is refused for a second and then undone.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QTest>

#include <memory>

#include "appconfiguration.h"
#include "shortcutcombobox.h"
#include "temp_home.h"

namespace {

// Five choosers on one page share a store and the static table of held letters. Members are
// destroyed in reverse order, so page_ deletes the choosers while the store they point to still
// exists.
class HotkeyChoosers : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is static and outlives a test; letters left in it would count as taken in the
        // next one.
        ShortcutComboBox::g_shortcut_value.clear();
        store_ = std::make_unique<AppConfiguration>();
        const char* letters[] = {"Z", "X", "C", "M", "N"};
        for (int i = 0; i < 5; ++i) {
            auto* box = new ShortcutComboBox(&page_);
            for (char c = 'A'; c <= 'Z'; ++c) box->addItem(QString(QChar(c)));
            box->setCurrentText(letters[i]);
            labels_[i] = new QLabel("与其他键冲突", &page_);
            box->setIndex(i, labels_[i], store_.get());
            boxes_[i] = box;
        }
    }
    void TearDown() override { ShortcutComboBox::g_shortcut_value.clear(); }

    // Reads through a QSettings of its own, so the tests see the settings file and not the state
    // of a chooser.
    QString stored(int index) const {
        QSettings file(AppConfiguration::settingsFilePath(), QSettings::IniFormat);
        return file.value(ShortcutComboBox::keyForIndex(index)).toString();
    }

    wenlora::testing::TempHome home_;
    std::unique_ptr<AppConfiguration> store_;
    QWidget page_;
    ShortcutComboBox* boxes_[5];
    QLabel* labels_[5];
};

TEST_F(HotkeyChoosers, FreeLetterIsWrittenAtOnce) {
    boxes_[1]->setCurrentText("Q");
    EXPECT_EQ(stored(1), "Ctrl+Shift+Q");
    // The table keeps the bare letter, the file the whole combination.
    EXPECT_EQ(ShortcutComboBox::g_shortcut_value.value(1), "Q");
    EXPECT_TRUE(labels_[1]->isHidden());
}

TEST_F(HotkeyChoosers, TakenLetterIsRefusedThenUndone) {
    boxes_[1]->setCurrentText("Z");  // the dictation hotkey's letter
    EXPECT_FALSE(labels_[1]->isHidden());
    // During the conflict the box shows Z, but the file and the table keep X, the letter it goes
    // back to.
    EXPECT_EQ(stored(1), "Ctrl+Shift+X");
    EXPECT_EQ(ShortcutComboBox::g_shortcut_value.value(1), "X");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes_[1]->currentText() == "X"; }, 3000));
    EXPECT_TRUE(labels_[1]->isHidden());
    EXPECT_EQ(stored(1), "Ctrl+Shift+X");
}

TEST_F(HotkeyChoosers, AnotherChoiceEndsTheConflictAtOnce) {
    boxes_[2]->setCurrentText("M");
    ASSERT_FALSE(labels_[2]->isHidden());
    boxes_[2]->setCurrentText("P");
    EXPECT_TRUE(labels_[2]->isHidden());
    EXPECT_EQ(stored(2), "Ctrl+Shift+P");
    // Waits past the time at which the refused M would have been undone.
    QTest::qWait(ShortcutComboBox::kConflictShowMs + 200);  // the stopped timer undoes nothing
    EXPECT_EQ(boxes_[2]->currentText(), "P");
}

TEST_F(HotkeyChoosers, DefaultsAreWrittenEvenWhileAnotherChooserHoldsTheLetter) {
    boxes_[0]->setCurrentText("Q");
    boxes_[1]->setCurrentText("Z");  // now free
    ASSERT_EQ(stored(1), "Ctrl+Shift+Z");

    // Unlike a user's choice, a default is stored although chooser 1 still holds Z. Both keys read
    // Ctrl+Shift+Z until chooser 1 gets its own default, X.
    boxes_[0]->defaultValue("Z");
    EXPECT_FALSE(labels_[0]->isHidden());
    EXPECT_EQ(stored(0), "Ctrl+Shift+Z");
    boxes_[1]->defaultValue("X");
    EXPECT_EQ(stored(1), "Ctrl+Shift+X");
    EXPECT_TRUE(QTest::qWaitFor([&] { return labels_[0]->isHidden(); }, 3000));
    EXPECT_EQ(boxes_[0]->currentText(), "Z");
    EXPECT_EQ(boxes_[1]->currentText(), "X");
}

TEST_F(HotkeyChoosers, StoredLettersSwappedBetweenHotkeysAreShownAsStored) {
    // Both stored letters are recorded before either box changes; otherwise X would still count as
    // held by chooser 1 when chooser 0 selects it.
    boxes_[0]->recordStored("X");
    boxes_[1]->recordStored("Z");
    boxes_[0]->setCurrentText("X");
    boxes_[1]->setCurrentText("Z");
    EXPECT_TRUE(labels_[0]->isHidden());
    EXPECT_TRUE(labels_[1]->isHidden());
    QTest::qWait(ShortcutComboBox::kConflictShowMs + 200);
    EXPECT_EQ(boxes_[0]->currentText(), "X");
    EXPECT_EQ(boxes_[1]->currentText(), "Z");
}

}  // namespace
