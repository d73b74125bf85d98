// Every control of the settings pages writes its key the moment it changes,
// in the form the module reads; loading shows what the file holds; "恢复本页
// 默认" puts a page back to its defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <functional>

#include "dialog.h"
#include "mycustomtable.h"
#include "norvishCfg.h"
#include "qt_message_capture.h"
#include "setting_window_fixture.h"
#include "shortcutcombobox.h"
#include "temp_home.h"

namespace {

using ModuleGetter = std::function<std::string(NorvishCfg&)>;

// Brings int and bool getters to one text form. A bool is promoted to int, so a switch stored as
// "false" compares as "0" on the module's side, as in the speech_shortcut_enable case.
std::string number(int value) { return std::to_string(value); }

// One row of the table: an action on one control, the text it must leave in the file, and what the
// module must read from that text. The two expectations are separate because they can differ: the
// file holds "false" where the module's getter yields 0.
struct ControlCase {
    const char* control;
    std::function<void()> change;
    const char* section;
    const char* key;
    const char* written;        // as the module's INI library reads it
    ModuleGetter moduleValue;   // what NorvishCfg makes of it; null when the module does not read the key
    const char* moduleExpects;
};

// Runs all rows on one window and one file, so each row starts from what the rows above it left
// behind. A new row must therefore really change its key at the place where it is inserted.
TEST_F(SettingWindowTest, EveryControlWritesTheKeyTheModuleReads) {
    MainWindow& w = window();
    // Both helpers only build the action; the widget is looked up when the loop runs it. A click
    // toggles a check box, so its outcome depends on the state before, while uncheck names the
    // state it wants.
    auto click = [this](const char* name) { return [this, name] { find<QAbstractButton>(name)->click(); }; };
    auto uncheck = [this](const char* name) { return [this, name] { find<QAbstractButton>(name)->setChecked(false); }; };

    // Choices from a list are stored as their index plus one: index 9 of the language box gives
    // "10", index 6 of the plan box gives "7". The check box groups are stored as one digit per
    // box, so unticking the second page-turning box turns 111 into 101, and the seventh fuzzy pair
    // alone gives 000000100.
    const ControlCase cases[] = {
        {"隐藏状态栏", click("checkBox"), "common", "status_bar_display", "0",
         [](NorvishCfg& c) { return number(c.status_bar_display()); }, "0"},
        {"候选词个数", [this] { find<QComboBox>("comboBox_2")->setCurrentText("8"); }, "common",
         "preliminary_word_num", "8", [](NorvishCfg& c) { return number(c.preliminary_word_num()); }, "8"},
        {"五笔", click("radioButton_12"), "common", "input_mode", "2",
         [](NorvishCfg& c) { return number(c.input_mode()); }, "2"},
        {"竖排", click("radioButton_15"), "common", "candidate_column_style", "1",
         [](NorvishCfg& c) { return number(c.candidate_column_style()); }, "1"},
        {"独占模式", click("checkBox_15"), "common", "oneself_mode", "1",
         [](NorvishCfg& c) { return number(c.oneself_mode()); }, "1"},
        {"Ctrl", click("radioButton_2"), "shortcut", "chinese_english_exchange", "2", nullptr, nullptr},
        {"保留字符上屏", click("checkBox_2"), "shortcut", "exchange_handle", "0",
         [](NorvishCfg& c) { return number(c.exchange_handle()); }, "0"},
        {"减号等号", click("checkBox_4"), "shortcut", "page_turning_shortcut", "101",
         [](NorvishCfg& c) { return c.page_turning_shortcut(); }, "101"},
        {"语音输入", click("checkBox_22"), "shortcut", "speech_shortcut_enable", "false",
         [](NorvishCfg& c) { return number(c.speech_shortcut_enable()); }, "0"},
        {"拼音五笔切换", click("checkBox_23"), "shortcut", "input_engine_enable", "false",
         [](NorvishCfg& c) { return number(c.input_engine_enable()); }, "0"},
        {"简繁体切换 letter", [this] { find<QComboBox>("comboBox_6")->setCurrentText("Q"); }, "shortcut",
         "simplified_traditional_value", "Ctrl+Shift+Q",
         [](NorvishCfg& c) { return c.simplified_traditional_value(); }, "Ctrl+Shift+Q"},
        {"按住说话", click("radioButton_5"), "speech", "speech_operate_style", "2", nullptr, nullptr},
        {"合肥话", [this] { find<QComboBox>("comboBox")->setCurrentIndex(9); }, "speech", "speech_language", "10",
         [](NorvishCfg& c) { return number(c.speech_language()); }, "10"},
        {"首字母简拼", click("checkBox_6"), "phonetic", "full_phonetic_initials", "1", nullptr, nullptr},
        {"双拼", click("radioButton_7"), "phonetic", "phonetic_habit", "2",
         [](NorvishCfg& c) { return number(c.phonetic_habit()); }, "2"},
        {"an=ang", click("checkBox_13"), "phonetic", "fuzzy_syllables", "000000100",
         [](NorvishCfg& c) { return c.fuzzy_syllables(); }, "000000100"},
        {"搜狗双拼",
         [&w] {
             // Searched from the chooser and not through find(), because the window has another
             // combo box of the same name, the speech language one.
             w.planChooser()->findChild<QComboBox*>("comboBox")->setCurrentIndex(6);
             w.planChooser()->findChild<QPushButton*>("pushButton_2")->click();
         },
         "phonetic", "double_phonetic_plan", "7", [](NorvishCfg& c) { return number(c.double_phonetic_plan()); }, "7"},
        {"五笔拼音混输", click("radioButton_8"), "five_stroke", "input_style", "1",
         [](NorvishCfg& c) { return number(c.input_style()); }, "1"},
        {"四码唯一时自动上屏", click("checkBox_19"), "five_stroke", "five_stroke_habit_decklink", "0",
         [](NorvishCfg& c) { return number(c.five_stroke_habit_decklink()); }, "0"},
        {"编码逐渐提示", click("checkBox_20"), "five_stroke", "five_stroke_habit_remind", "0", nullptr, nullptr},
        {"清除编码", click("radioButton_10"), "five_stroke", "five_stroke_enter_function", "2",
         [](NorvishCfg& c) { return number(c.five_stroke_enter_function()); }, "2"},
        {"备份 用户词", uncheck("checkBox_28"), "user_info", "upload_data_userdict", "false", nullptr, nullptr},
        {"恢复 输入法配置", uncheck("checkBox_21"), "user_info", "download_data_config", "false", nullptr, nullptr},
    };

    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.control);
        // Taken anew for each row, so that the comparison at the end of the loop sees this row's
        // change alone.
        const QMap<QString, QVariant> before = fileSnapshot();
        // Without this a control that writes nothing would pass whenever the file already held the
        // expected text. A key not yet in the file reads as "<missing>" and so counts as
        // different.
        ASSERT_NE(moduleText(c.section, c.key), c.written) << "the control must change the value";
        c.change();
        EXPECT_EQ(moduleText(c.section, c.key), c.written);
        // A row with nullptr holds an empty function, which tests false here; calling it would
        // throw.
        if (c.moduleValue) {
            // A new reader for each row loads the file as it is after the change, so no value can
            // linger from an earlier row.
            NorvishCfg module;
            module.loadCfg(settingsPath());
            EXPECT_EQ(c.moduleValue(module), c.moduleExpects);
        }
        // One control, one key.
        const QMap<QString, QVariant> after = fileSnapshot();
        // Keys that are new in the file are caught too: before.value() gives an invalid QVariant
        // for them, which differs from the value now stored.
        QStringList changed;
        for (auto it = after.constBegin(); it != after.constEnd(); ++it)
            if (before.value(it.key()) != it.value()) changed << it.key();
        // QSettings names a key by its group and a slash, such as "common/input_mode". A control
        // that also touched a second key would make this list longer than one.
        EXPECT_EQ(changed, QStringList{QString("%1/%2").arg(c.section, c.key)});
    }
}

// Selecting one radio button also unchecks another, which makes two state changes for one choice.
// The log shows how many writes came of them; the second half follows how the two pinyin modes
// enable and disable each other's controls.
TEST_F(SettingWindowTest, SwitchingInputModeWritesOnceAndPinyinModesGateTheirControls) {
    MainWindow& w = window();
    (void)w;
    // Starts after the window is built, so messages from loading the pages are not counted.
    QtMessageCapture log;
    find<QRadioButton>("radioButton_12")->click();
    EXPECT_EQ(log.startingWith("found key=common/input_mode").size(), 1);

    auto* planButton = find<QPushButton>("pushButton_3");
    auto* initials = find<QCheckBox>("checkBox_6");
    // No settings were written beforehand, so this is the state for the default pinyin mode.
    EXPECT_FALSE(planButton->isEnabled());
    // This button stands for phonetic_habit 2, double pinyin: the plan button becomes usable and
    // the initials box does not. The other mode's button below reverses both.
    find<QRadioButton>("radioButton_7")->click();
    EXPECT_TRUE(planButton->isEnabled());
    EXPECT_FALSE(initials->isEnabled());
    find<QRadioButton>("radioButton_6")->click();
    EXPECT_FALSE(planButton->isEnabled());
    EXPECT_TRUE(initials->isEnabled());
}

TEST_F(SettingWindowTest, PartlyCheckedExclusiveModeWritesZero) {
    window();
    auto* box = find<QCheckBox>("checkBox_15");
    box->setTristate(true);
    // In Qt the partial state has the number 1 and the checked state 2, so the number of the state
    // cannot be stored as it is: partial must give "0" and checked "1".
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(moduleText("common", "oneself_mode"), "0");
    box->setCheckState(Qt::Checked);
    EXPECT_EQ(moduleText("common", "oneself_mode"), "1");
}

TEST_F(SettingWindowTest, LoadingShowsTheStoredValues) {
    // Mixes ordinary values with ones a control cannot represent: a page_turning_shortcut of one
    // digit, a hotkey without Shift and a language that is no number.
    writeSettings(
        "[common]\nstatus_bar_display=0\ninput_mode=2\npreliminary_word_num=7\n"
        "[shortcut]\npage_turning_shortcut=1\ninput_engine_enable=false\ninput_engine_value=Ctrl+Shift+Q\n"
        "chinese_english_punctuation_value=Ctrl+C\nchinese_english_exchange=0\n"
        "[speech]\nspeech_language=x\n"
        "[phonetic]\nphonetic_habit=2\nfuzzy_syllables=100000001\n"
        "[five_stroke]\nfive_stroke_enter_function=2\n");
    // The file has to be in place by now, since building the window loads the pages.
    window();
    EXPECT_TRUE(find<QCheckBox>("checkBox")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("radioButton_12")->isChecked());
    EXPECT_EQ(find<QComboBox>("comboBox_2")->currentText(), "7");
    // The stored text "1" covers just the first of the three boxes; the two without a digit show
    // unchecked.
    EXPECT_TRUE(find<QCheckBox>("checkBox_3")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_4")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_5")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_23")->isChecked());
    // Switching a hotkey off disables its letter box but keeps the letter, so the box still shows
    // Q from Ctrl+Shift+Q.
    EXPECT_FALSE(find<QComboBox>("comboBox_4")->isEnabled());
    EXPECT_EQ(find<QComboBox>("comboBox_4")->currentText(), "Q");
    EXPECT_EQ(find<QComboBox>("comboBox_5")->currentText(), "A");  // "Ctrl+C" names no letter
    EXPECT_TRUE(find<QRadioButton>("radioButton_3")->isChecked());
    // A language that is no number selects no entry, rather than falling back to the first one.
    EXPECT_EQ(find<QComboBox>("comboBox")->currentIndex(), -1);
    EXPECT_TRUE(find<QRadioButton>("radioButton_7")->isChecked());
    EXPECT_TRUE(find<QPushButton>("pushButton_3")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("checkBox_6")->isEnabled());
    // 100000001 ticks the first and the ninth fuzzy pair; the zero between them leaves checkBox_8
    // unchecked.
    EXPECT_TRUE(find<QCheckBox>("checkBox_7")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("checkBox_17")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_8")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("radioButton_10")->isChecked());
}

// Opening the window, and reloading it after a login or a restore, shows
// the stored values and writes none of them back, whatever the controls
// make of them.
TEST_F(SettingWindowTest, OpeningAndReloadingWriteNothingThatIsStored) {
    // Nearly all of these values are ones the controls show as something else, so writing back the
    // shown state would alter the file. A count of 12, for example, is shown as 9 and would come
    // back as "9".
    const struct {
        const char* section;
        const char* key;
        const char* stored;
    } cases[] = {
        {"common", "status_bar_display", "2"},
        {"common", "preliminary_word_num", "12"},
        {"common", "input_mode", "3"},
        {"common", "oneself_mode", "7"},
        {"shortcut", "page_turning_shortcut", "1"},
        {"shortcut", "chinese_english_exchange", "9"},
        {"shortcut", "speech_shortcut_value", "Ctrl+Q"},
        {"shortcut", "input_engine_value", "Ctrl+Shift+X"},
        {"shortcut", "chinese_english_punctuation_value", "Ctrl+Shift+X"},
        {"speech", "speech_language", "x"},
        {"speech", "speech_operate_style", "0"},
        {"phonetic", "phonetic_habit", "5"},
        {"phonetic", "full_phonetic_initials", "2"},
        {"phonetic", "fuzzy_syllables", "1"},
        {"phonetic", "double_phonetic_plan", "9"},
        {"five_stroke", "input_style", "0"},
        {"five_stroke", "five_stroke_habit_decklink", "3"},
        {"five_stroke", "five_stroke_enter_function", "0"},
    };
    // Each entry brings its own section line, so a section name occurs several times in the file
    // and the readers have to merge the repeats.
    std::string text;
    for (const auto& c : cases)
        text += std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n";
    writeSettings(text);

    window();
    // The module shows the status bar for any value but 0.
    EXPECT_FALSE(find<QCheckBox>("checkBox")->isChecked());
    EXPECT_EQ(find<QComboBox>("comboBox")->currentIndex(), -1);
    for (const auto& c : cases) EXPECT_EQ(moduleText(c.section, c.key), c.stored) << c.key;

    // The slot is called by name through the meta-object. Window and test share a thread, so the
    // call is direct and the reload has finished when the file is checked again.
    QMetaObject::invokeMethod(&window(), "on_logout", Q_ARG(int, 0));
    for (const auto& c : cases) EXPECT_EQ(moduleText(c.section, c.key), c.stored) << "reloaded: " << c.key;
}

TEST_F(SettingWindowTest, StatusBarBoxFollowsWhatTheModuleMakesOfTheValue) {
    // " 0x" counts as 0 despite the space and the trailing letter, while "abc" and the empty
    // value, which hold no digit, leave the status bar shown.
    const struct {
        const char* stored;
        bool hidden;
    } cases[] = {{"0", true}, {" 0x", true}, {"1", false}, {"2", false}, {"-1", false}, {"abc", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(std::string("[common]\nstatus_bar_display=") + c.stored + "\n");
        ASSERT_TRUE(wenlora::testing::touchLater(settingsPath()));
        // In the first round there is no window yet. Later rounds let the reporter finish its
        // current report before the window is destroyed.
        if (window_) waitForReporter();
        // The next find() builds a new window, which loads the file just written.
        window_.reset();
        EXPECT_EQ(find<QCheckBox>("checkBox")->isChecked(), c.hidden);
        NorvishCfg module;
        module.loadCfg(settingsPath());
        // The box and the module are held to the same expectation, so the test fails if either of
        // them starts to read a value differently.
        EXPECT_EQ(module.status_bar_display() == 0, c.hidden);
    }
}

// The pages show what the module makes of a stored value, and say so beside
// the candidate count when the file holds something else.
TEST_F(SettingWindowTest, ChoicesShowWhatTheModuleUses) {
    // Counts outside the range go to its nearer end, 12 to 9 and 1 to 3, while text that is no
    // number gives 5. An unusable input mode, 3 or x, falls back to the button for mode 1.
    const struct {
        const char* common;  // lines of [common]
        const char* count;
        bool note;
        const char* checked;  // of the input modes
    } cases[] = {
        {"preliminary_word_num=12\ninput_mode=3\n", "9", true, "radioButton_11"},
        {"preliminary_word_num=1\ninput_mode=2\n", "3", true, "radioButton_12"},
        {"preliminary_word_num=many\ninput_mode=x\n", "5", true, "radioButton_11"},
        {"preliminary_word_num=7\ninput_mode=1\n", "7", false, "radioButton_11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        writeSettings(std::string("[common]\n") + c.common);
        ASSERT_TRUE(wenlora::testing::touchLater(settingsPath()));
        if (window_) waitForReporter();
        window_.reset();
        EXPECT_EQ(find<QComboBox>("comboBox_2")->currentText(), c.count);
        QLabel* note = window().findChild<QLabel*>("wordNumNote");
        ASSERT_NE(note, nullptr);
        // isHidden() tells the label's own state; isVisible() would also depend on whether the
        // window and the page around it are showing.
        EXPECT_EQ(!note->isHidden(), c.note);
        if (c.note) {
            // The note must name the count in use and not the stored one: for a stored 12 it says
            // 9.
            EXPECT_TRUE(note->text().contains(QString("按 %1 个").arg(c.count))) << note->text().toStdString();
        }
        EXPECT_TRUE(find<QRadioButton>(c.checked)->isChecked());
        NorvishCfg module;
        module.loadCfg(settingsPath());
        // Asks for the count the module really works with, which is the one the box has to show.
        EXPECT_EQ(QString::number(module.candidatesPerPage()), c.count);
    }
    // Choosing a count stores it, and the note goes.
    find<QComboBox>("comboBox_2")->setCurrentText("8");
    EXPECT_EQ(moduleText("common", "preliminary_word_num"), "8");
}

// The chooser opens on the plan stored now, not the one it was built with;
// a plan outside the list shows the plan typing then uses; and "恢复默认"
// followed by "取消" stores nothing.
TEST_F(SettingWindowTest, PlanChooserOpensOnTheStoredPlanAndCancelStoresNothing) {
    // phonetic_habit 2 is needed to enable the button that opens the chooser; a click on a
    // disabled button does nothing. Plan 4 is what the window is built with and differs from both
    // cases.
    writeSettings("[phonetic]\nphonetic_habit=2\ndouble_phonetic_plan=4\n");
    MainWindow& w = window();
    const struct {
        const char* stored;
        const char* shown;
        const char* picture;
    } cases[] = {{"6", "自然码", ":/images/spw6.svg"}, {"9", "智能ABC", ":/images/spw1.svg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            // The block ends the life of this QSettings, whose destructor writes the change to
            // disk before the steps below use the file.
            QSettings file(QString::fromStdString(settingsPath()), QSettings::IniFormat);
            file.setValue("phonetic/double_phonetic_plan", c.stored);
        }
        ASSERT_TRUE(wenlora::testing::touchLater(settingsPath()));
        QMetaObject::invokeMethod(&w, "on_logout", Q_ARG(int, 0));  // what a restore does
        QString shown;
        // Has to be set up before the click, which does not return until the modal dialog has
        // closed. The answer runs inside that call, so capturing locals by reference works.
        whenModalOpens([&](QWidget* modal) {
            // Also stops the answer when no dialog opened and modal is null, before it is
            // dereferenced below.
            ASSERT_EQ(modal, w.planChooser());
            shown = modal->findChild<QComboBox*>("comboBox")->currentText();
            EXPECT_EQ(w.planChooser()->shownImagePath(), c.picture);
            pressButton(modal, "pushButton");    // 恢复默认
            pressButton(modal, "pushButton_3");  // 取消
        });
        find<QPushButton>("pushButton_3")->click();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        // For the stored "9" the chooser showed the first plan and was then reset, yet the file
        // must still hold 9.
        EXPECT_EQ(moduleText("phonetic", "double_phonetic_plan"), c.stored);
    }
}

// The file refuses every save: each change is told once, and the pages go
// back to what is stored.
TEST_F(SettingWindowTest, ChangesTheFileRefusesAreToldAndUndoneOnScreen) {
    // Written while the file still accepts it; the values differ from the page's defaults, so the
    // reset further down has something to change.
    writeSettings("[common]\nstatus_bar_display=0\npreliminary_word_num=7\ninput_mode=2\n"
                  "[shortcut]\nsimplified_traditional_value=Ctrl+Shift+M\n");
    MainWindow& w = window();
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsPath()));
    // Must exist before the first change: each failed save opens a modal notice, and nothing else
    // here would close it.
    ModalNotices notices;

    auto* hide = find<QCheckBox>("checkBox");
    ASSERT_TRUE(hide->isChecked());
    // The stored 0 shows as a ticked box, so this click tries to store the opposite and has to be
    // undone.
    hide->click();
    ASSERT_TRUE(notices.waitFor(1));
    EXPECT_TRUE(notices.messages()[0].startsWith("设置未能保存")) << notices.messages()[0].toStdString();
    EXPECT_TRUE(hide->isChecked()) << "shows what is stored";

    // A page reset changes three controls: one notice for all of them.
    find<QPushButton>("pushButton_4")->click();
    ASSERT_TRUE(notices.waitFor(2));
    // Gives a surplus notice time to appear; checking at once could miss a second one that opens
    // later.
    QTest::qWait(50);
    EXPECT_EQ(notices.messages().size(), 2);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_EQ(find<QComboBox>("comboBox_2")->currentText(), "7");
    EXPECT_TRUE(find<QRadioButton>("radioButton_12")->isChecked());

    find<QComboBox>("comboBox_6")->setCurrentText("Q");
    ASSERT_TRUE(notices.waitFor(3));
    EXPECT_EQ(find<QComboBox>("comboBox_6")->currentText(), "M");

    // ModalNotices answers only SureDialog, so the conflict list needs an answer of its own. It
    // renames a row and closes the dialog, and the save that follows is refused like the others.
    whenModalOpens([&w](QWidget* modal) {
        EXPECT_EQ(modal, &w.conflictList());
        w.conflictList().table()->item(1, 0)->setText("renamed");
        if (modal) static_cast<QDialog*>(modal)->done(0);
    });
    find<QPushButton>("pushButton_6")->click();
    ASSERT_TRUE(notices.waitFor(4));
    EXPECT_EQ(w.conflictList().table()->item(1, 0)->text(), "sogou-qimpanel-watchdog");
}

TEST_F(SettingWindowTest, RestoringDefaultsPutsEachPageBack) {
    // Apart from candidate_column_style and double_phonetic_plan, which a reset leaves alone,
    // these values differ from the defaults. The speech and engine letters are the defaults
    // swapped, so each hotkey has to return to a letter the other one holds.
    writeSettings(
        "[common]\nstatus_bar_display=0\ninput_mode=2\npreliminary_word_num=9\noneself_mode=1\n"
        "candidate_column_style=1\n"
        "[shortcut]\nchinese_english_exchange=2\nexchange_handle=0\npage_turning_shortcut=000\n"
        "speech_shortcut_enable=false\nspeech_shortcut_value=Ctrl+Shift+X\n"
        "input_engine_enable=false\ninput_engine_value=Ctrl+Shift+Z\n"
        "chinese_english_punctuation_value=Ctrl+Shift+A\n"
        "[phonetic]\nphonetic_habit=2\nfull_phonetic_initials=1\nfuzzy_syllables=111111111\n"
        "double_phonetic_plan=4\n"
        "[five_stroke]\ninput_style=1\nfive_stroke_habit_decklink=0\nfive_stroke_habit_remind=0\n"
        "five_stroke_enter_function=2\n");
    window();

    // The same button serves all pages and resets the one selected, so pressMenu() has to come
    // before each later click.
    find<QPushButton>("pushButton_4")->click();  // page 0
    EXPECT_EQ(moduleText("common", "status_bar_display"), "1");
    EXPECT_EQ(moduleText("common", "preliminary_word_num"), "5");
    EXPECT_EQ(moduleText("common", "input_mode"), "1");
    EXPECT_EQ(moduleText("common", "oneself_mode"), "0");
    EXPECT_EQ(moduleText("common", "candidate_column_style"), "1");  // not part of the page's defaults

    pressMenu(MainWindow::HotkeyPage);
    find<QPushButton>("pushButton_4")->click();
    // Loaded after the click, because the reader takes its values from the file at the moment of
    // loadCfg().
    NorvishCfg module;
    module.loadCfg(settingsPath());
    EXPECT_EQ(moduleText("shortcut", "chinese_english_exchange"), "1");
    EXPECT_EQ(module.exchange_handle(), 1);
    EXPECT_EQ(module.page_turning_shortcut(), "111");
    EXPECT_TRUE(module.speech_shortcut_enable());
    EXPECT_TRUE(module.input_engine_enable());
    EXPECT_EQ(module.speech_shortcut_value(), "Ctrl+Shift+Z");
    EXPECT_EQ(module.input_engine_value(), "Ctrl+Shift+X");
    EXPECT_EQ(module.chinese_english_punctuation_value(), "Ctrl+Shift+C");
    EXPECT_EQ(module.simplified_traditional_value(), "Ctrl+Shift+M");
    EXPECT_EQ(module.full_half_angle_value(), "Ctrl+Shift+N");

    pressMenu(MainWindow::PinyinPage);
    find<QPushButton>("pushButton_4")->click();
    EXPECT_EQ(moduleText("phonetic", "phonetic_habit"), "1");
    EXPECT_EQ(moduleText("phonetic", "full_phonetic_initials"), "0");
    EXPECT_EQ(moduleText("phonetic", "fuzzy_syllables"), "000000000");
    // The reset returns to full pinyin but keeps the chosen plan 4, although the button to change
    // it is now disabled.
    EXPECT_EQ(moduleText("phonetic", "double_phonetic_plan"), "4");
    EXPECT_FALSE(find<QPushButton>("pushButton_3")->isEnabled());

    pressMenu(MainWindow::FiveStrokePage);
    find<QPushButton>("pushButton_4")->click();
    EXPECT_EQ(moduleText("five_stroke", "input_style"), "2");
    EXPECT_EQ(moduleText("five_stroke", "five_stroke_habit_decklink"), "1");
    EXPECT_EQ(moduleText("five_stroke", "five_stroke_habit_remind"), "1");
    EXPECT_EQ(moduleText("five_stroke", "five_stroke_enter_function"), "1");

    // Already at its defaults: nothing is written again.
    QtMessageCapture log;
    find<QPushButton>("pushButton_4")->click();
    EXPECT_TRUE(log.startingWith("found key=").isEmpty());
}

TEST_F(SettingWindowTest, HotkeysSwappedInTheFileAreShownAsStoredAfterAReload) {
    // Builds the window before the file is written, so the choosers still hold their earlier
    // letters when the reload brings the swapped ones.
    window();
    writeSettings(
        "[shortcut]\nspeech_shortcut_value=Ctrl+Shift+X\ninput_engine_value=Ctrl+Shift+Z\n");
    // What a login or a restore does: a new file, then the pages reloaded.
    QMetaObject::invokeMethod(&window(), "on_logout", Q_ARG(int, 0));
    EXPECT_EQ(find<QComboBox>("comboBox_3")->currentText(), "X");
    EXPECT_EQ(find<QComboBox>("comboBox_4")->currentText(), "Z");
    // The letters are exchanged one chooser after the other, so the first one takes a letter the
    // second still shows. That must not be taken for a conflict.
    EXPECT_TRUE(find<QWidget>("label_10")->isHidden());
    EXPECT_TRUE(find<QWidget>("label_11")->isHidden());
}

TEST_F(SettingWindowTest, ConflictListIsWrittenHoweverItsDialogEnds) {
    MainWindow& w = window();
    whenModalOpens([&w](QWidget* modal) {
        EXPECT_EQ(modal, &w.conflictList());
        // Empties the name in row 2; the entry must then vanish from the stored list without
        // leaving an empty place between two semicolons.
        w.conflictList().table()->item(2, 0)->setText("");
        if (modal) static_cast<QDialog*>(modal)->done(-1);  // the close button
    });
    find<QPushButton>("pushButton_6")->click();
    // The list starts with the name from row 1. The quotes are part of the raw text in the file:
    // QSettings puts them around a value that contains semicolons.
    EXPECT_EQ(moduleText("common", "conflict_name"),
              "\"sogou-qimpanel-watchdog;sogouImeService;sogouImeService-watchdog\"");
}

TEST_F(SettingWindowTest, ConfigurationToolStartsWithoutShellAndAMissingOneIsLogged) {
    MainWindow& w = window();
    // Set before the click, so that the start fails on any machine, whatever tools are installed
    // there.
    w.setConfigToolProgram("wenlora-no-such-config-tool");
    QtMessageCapture log;
    find<QPushButton>("pushButton")->click();
    ASSERT_NE(w.toolProcess(), nullptr);
    // Runs the event loop while waiting, for up to five seconds, so a start failure that is
    // reported later is still seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.startingWith("MainWindow::on_pushButton_clicked | cannot start").isEmpty(); }, 5000));
    // Program and arguments are checked apart: the whole name is the program and no argument is
    // passed, which a start through a shell would not give.
    EXPECT_EQ(w.toolProcess()->program(), "wenlora-no-such-config-tool");
    EXPECT_TRUE(w.toolProcess()->arguments().isEmpty());
}

}  // namespace
