// Loading the stored settings into the basic, hotkey, dictation, pinyin and
// five-stroke pages, and writing every change back at once.
#include <QDebug>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>

#include "conflictdialog.h"
#include "dialog.h"
#include "digit_flags.h"
#include "mainwindow.h"
#include "norvishCfg.h"
#include "page_styles.h"
#include "ui_mainwindow.h"
#include "write_failure_notice.h"
#include "wtk/theme.h"

namespace {

// This key and the next hold several switches in one text, one position per check box; writeFlag
// changes a single position.
const char kFuzzyKey[] = "phonetic/fuzzy_syllables";
const char kPageKeysKey[] = "shortcut/page_turning_shortcut";
// inputStyleChanged compares this key and the next by address, not by content. Rows of kChoices
// must therefore use these names; an equal literal typed out again could have another address and
// miss the special handling.
const char kPhoneticHabitKey[] = "phonetic/phonetic_habit";
const char kSpeechStyleKey[] = "speech/speech_operate_style";

// Checks `on` and leaves `off` unchecked. In an exclusive group the button
// that loses the check reports first.
void checkOneOf(QAbstractButton* on, QAbstractButton* off) {
    // The order counts: Qt refuses to uncheck the checked button of an exclusive group, so
    // unchecking `off` first would have no effect there.
    on->setChecked(true);
    off->setChecked(false);
}

// One hotkey: the keys of its switch and its letter, and the two controls showing them. The
// controls are pointers to members, so the table can be a constant built without a window and is
// applied as ui_->*row.enable.
struct HotkeyRow {
    const char* enableKey;
    const char* valueKey;
    QCheckBox* Ui_MainWindow::*enable;
    ShortcutComboBox* Ui_MainWindow::*chooser;
    const char* defaultLetter;
};

// The row order is tied to the group ids and to the letters array in loadHotkeys; moving a row
// would make a switch write another hotkey's key. The default letters differ from each other, so a
// page reset gives no two hotkeys the same one.
const HotkeyRow kHotkeys[] = {
    {"shortcut/speech_shortcut_enable", "shortcut/speech_shortcut_value", &Ui_MainWindow::checkBox_22,
     &Ui_MainWindow::comboBox_3, "Z"},
    {"shortcut/input_engine_enable", "shortcut/input_engine_value", &Ui_MainWindow::checkBox_23,
     &Ui_MainWindow::comboBox_4, "X"},
    {"shortcut/chinese_english_punctuation_enable", "shortcut/chinese_english_punctuation_value",
     &Ui_MainWindow::checkBox_24, &Ui_MainWindow::comboBox_5, "C"},
    {"shortcut/simplified_traditional_enable", "shortcut/simplified_traditional_value",
     &Ui_MainWindow::checkBox_25, &Ui_MainWindow::comboBox_6, "M"},
    {"shortcut/full_half_angle_enable", "shortcut/full_half_angle_value", &Ui_MainWindow::checkBox_26,
     &Ui_MainWindow::comboBox_7, "N"},
};

// Group ids 30 to 34 are the five hotkey switches, in kHotkeys order.
constexpr int kFirstHotkeySwitchId = 30;

// Group ids 35 to 40: the account page's backup and restore choices.
const char* const kSyncChoiceKeys[] = {
    "user_info/download_data_userdict", "user_info/download_data_defined", "user_info/download_data_config",
    "user_info/upload_data_userdict",   "user_info/upload_data_defined",   "user_info/upload_data_config",
};
// The id minus 35 indexes kSyncChoiceKeys: id 38 gives 3, "user_info/upload_data_userdict". The
// first three keys are the downloads, the last three the uploads.
constexpr int kFirstSyncChoiceId = 35;

// The radio buttons that each store one value of a setting, by group id.
struct Choice {
    int id;
    const char* key;
    int value;
};
// Rows with the same key are alternatives of one setting. Ids absent here, such as 6 to 8 or 13 to
// 21, belong to check boxes and are dealt with in the switch of inputStyleChanged.
const Choice kChoices[] = {
    {1, "common/input_mode", storedValue(InputMode::Pinyin)},
    {2, "common/input_mode", storedValue(InputMode::FiveStroke)},
    {3, "shortcut/chinese_english_exchange", storedValue(ExchangeKey::None)},
    {4, "shortcut/chinese_english_exchange", storedValue(ExchangeKey::Shift)},
    {5, "shortcut/chinese_english_exchange", storedValue(ExchangeKey::Ctrl)},
    {9, kSpeechStyleKey, storedValue(SpeechOperation::Continuous)},
    {10, kSpeechStyleKey, storedValue(SpeechOperation::PushToTalk)},
    {11, kPhoneticHabitKey, storedValue(PhoneticHabit::FullPinyin)},
    {12, kPhoneticHabitKey, storedValue(PhoneticHabit::DoublePinyin)},
    {24, "five_stroke/input_style", storedValue(FiveStrokeStyle::MixedWithPinyin)},
    {25, "five_stroke/input_style", storedValue(FiveStrokeStyle::PureFiveStroke)},
    {28, "five_stroke/five_stroke_enter_function", storedValue(FiveStrokeEnter::CommitCode)},
    {29, "five_stroke/five_stroke_enter_function", storedValue(FiveStrokeEnter::ClearCode)},
    {41, "common/candidate_column_style", storedValue(CandidateLayout::Horizontal)},
    {42, "common/candidate_column_style", storedValue(CandidateLayout::Vertical)},
};

// Null tells inputStyleChanged that the id is no single-value choice and has to be handled by its
// number.
const Choice* choiceOf(int id) {
    for (const Choice& c : kChoices)
        if (c.id == id) return &c;
    return nullptr;
}

// Whether the stored text is the number of `value`.
template <class Value>
bool storedAs(const QString& text, Value value) {
    // Compares text, not numbers: an empty value, or one with a leading zero, equals no choice,
    // and the caller's fallback applies.
    return text == QString::number(storedValue(value));
}

// Used for settings kept as "1" or "0" and partly read back by comparing that text. The hotkey
// switches and sync choices instead write a bool and are read through isTrue, so the two forms
// should not be exchanged on one side alone.
QString onOff(bool on) { return on ? "1" : "0"; }

}  // namespace

void MainWindow::applyFixedStyles() {
    for (QLabel* title : {ui_->label_2, ui_->label_15, ui_->label_17, ui_->label_19, ui_->label_20,
                          ui_->label_32, ui_->label_21, ui_->label_22, ui_->label_27, ui_->label_23,
                          ui_->label_25, ui_->label_26, ui_->label_28, ui_->label_29, ui_->label_30,
                          ui_->label_31, ui_->label_33, ui_->label_34})
        title->setStyleSheet(page_styles::kSectionTitle);
    for (QLabel* label : {ui_->label, ui_->label_16, ui_->label_18, ui_->label_24, ui_->label_35, ui_->label_37})
        label->setStyleSheet(page_styles::kPlainLabel);
    for (QRadioButton* radio : findChildren<QRadioButton*>()) radio->setStyleSheet(page_styles::kRadioButton);
    // The casts give the list one element type: a braced list of ShortcutComboBox and QComboBox
    // pointers has no type the loop could deduce.
    for (QComboBox* box : {static_cast<QComboBox*>(ui_->comboBox_3), static_cast<QComboBox*>(ui_->comboBox_4),
                           static_cast<QComboBox*>(ui_->comboBox_5), static_cast<QComboBox*>(ui_->comboBox_6),
                           static_cast<QComboBox*>(ui_->comboBox_7), ui_->comboBox})
        box->setStyleSheet(page_styles::kComboBox);
    // The push buttons and every check box grey out by the theme.
    paintTheme(wtk::ThemeManager::instance()->themeType() == wtk::DarkType ? "dark" : "light");
}

void MainWindow::init() {
    applyFixedStyles();
    loadSettings();
    const QString hint = tr("为了给用户带来更好的体验，") + "<br>" + tr("该模式下将关闭有可能引起冲突的") + "<br>" +
                         tr("第三方输入法软件,若取消勾选，") + "<br>" + tr("需注销后方可生效");
    ui_->checkBox_15->setToolTip(hint);
    ui_->pushButton_cike->setToolTip(hint);
    loadAccountState();
}

void MainWindow::loadSettings() {
    // While loading_ is true, write() drops what the handlers pass to it, though their other work,
    // such as enabling controls, still happens. The earlier value comes back on each way out of
    // the function.
    QScopedValueRollback<bool> quiet(loading_, true);
    Ui_MainWindow& ui = *ui_;
    // The choices the input method acts on show what it makes of the file
    // (its own reader: a stored value out of range, or no number at all, is
    // what it is in effect), not the stored text.
    NorvishCfg module;
    norvish_cfg::SettingsText stored;
    // Splits a key at its first slash into group and name: "phonetic/fuzzy_syllables" becomes
    // {"phonetic", "fuzzy_syllables"}. Further slashes would stay in the name.
    for (auto it = config_.constBegin(); it != config_.constEnd(); ++it)
        stored.values[{it.key().section('/', 0, 0).toStdString(), it.key().section('/', 1).toStdString()}] =
            it.value().toString().toStdString();
    module.loadValues(stored);
    ui.checkBox->setChecked(module.statusBarDisplay() == StatusBarDisplay::Hidden);
    showCandidateCount(module);
    if (module.candidateLayout() == CandidateLayout::Vertical)
        checkOneOf(ui.radioButton_15, ui.radioButton_14);
    else
        checkOneOf(ui.radioButton_14, ui.radioButton_15);
    if (module.usesFiveStroke())
        checkOneOf(ui.radioButton_12, ui.radioButton_11);
    else
        checkOneOf(ui.radioButton_11, ui.radioButton_12);
    ui.checkBox_15->setChecked(text("common/oneself_mode") == "1");

    // Anything but the stored numbers of Shift and Ctrl, a missing value included, selects
    // radioButton_3, the choice for no key.
    const QString exchange = text("shortcut/chinese_english_exchange");
    QRadioButton* exchangeKeys[] = {ui.radioButton, ui.radioButton_2, ui.radioButton_3};
    QRadioButton* chosen = storedAs(exchange, ExchangeKey::Shift)  ? ui.radioButton
                           : storedAs(exchange, ExchangeKey::Ctrl) ? ui.radioButton_2
                                                                   : ui.radioButton_3;
    // The chosen button is checked before the others are cleared, for the same reason as in
    // checkOneOf.
    chosen->setChecked(true);
    for (QRadioButton* other : exchangeKeys)
        if (other != chosen) other->setChecked(false);
    ui.checkBox_2->setChecked(module.exchange_handle() != 0);

    const QString pageKeys = text(kPageKeysKey);
    QCheckBox* pageKeyBoxes[] = {ui.checkBox_3, ui.checkBox_4, ui.checkBox_5};
    // Position i of the text belongs to box i, and inputStyleChanged writes the same positions for
    // ids 6 to 8. Reordering the boxes here would show one key pair's state on another.
    for (int i = 0; i < 3; ++i) pageKeyBoxes[i]->setChecked(digit_flags::isOn(pageKeys, i));

    loadHotkeys();

    const bool continuous = storedAs(text(kSpeechStyleKey), SpeechOperation::Continuous);
    if (continuous)
        checkOneOf(ui.radioButton_4, ui.radioButton_5);
    else
        checkOneOf(ui.radioButton_5, ui.radioButton_4);
    // Called directly because a radio button that already has the right state emits no signal,
    // which would leave the hint unset.
    setSpeechHint(continuous);
    bool isNumber = false;
    // Languages are stored from 1, the box counts from 0: a stored 3 selects entry 2. A text that
    // is no number selects nothing (-1).
    const int language = text("speech/speech_language").toInt(&isNumber);
    ui.comboBox->setCurrentIndex(isNumber ? language - 1 : -1);

    const bool fullPinyin = !module.usesDoublePinyin();
    if (fullPinyin)
        checkOneOf(ui.radioButton_6, ui.radioButton_7);
    else
        checkOneOf(ui.radioButton_7, ui.radioButton_6);
    ui.pushButton_3->setEnabled(!fullPinyin);
    // A missing value counts as on here, since only "0" turns it off; the five-stroke habits below
    // need an explicit "1".
    ui.checkBox_6->setChecked(text("phonetic/full_phonetic_initials") != "0");
    // Only the disabling is done here. When a reload changes the scheme back to full pinyin, the
    // radio buttons' toggles enable the box again through inputStyleChanged.
    if (!fullPinyin) ui.checkBox_6->setEnabled(false);
    plan_ = text("phonetic/double_phonetic_plan").toInt();
    const QString fuzzy = text(kFuzzyKey);
    QCheckBox* fuzzyBoxes[] = {ui.checkBox_7,  ui.checkBox_8,  ui.checkBox_9,  ui.checkBox_10, ui.checkBox_11,
                               ui.checkBox_12, ui.checkBox_13, ui.checkBox_14, ui.checkBox_17};
    // Nine positions, 0 to 8, matching id minus 13 in inputStyleChanged.
    for (int i = 0; i < 9; ++i) fuzzyBoxes[i]->setChecked(digit_flags::isOn(fuzzy, i));

    if (storedAs(text("five_stroke/input_style"), FiveStrokeStyle::MixedWithPinyin))
        checkOneOf(ui.radioButton_8, ui.radioButton_9);
    else
        checkOneOf(ui.radioButton_9, ui.radioButton_8);
    ui.checkBox_19->setChecked(text("five_stroke/five_stroke_habit_decklink") == "1");
    ui.checkBox_20->setChecked(text("five_stroke/five_stroke_habit_remind") == "1");
    if (module.fiveStrokeEnter() == FiveStrokeEnter::ClearCode)
        checkOneOf(ui.radioButton_10, ui.radioButton_13);
    else
        checkOneOf(ui.radioButton_13, ui.radioButton_10);

    // Has to follow the order of kSyncChoiceKeys: downloads first, then uploads.
    QCheckBox* syncChoices[] = {ui.checkBox_16, ui.checkBox_18, ui.checkBox_21,
                                ui.checkBox_28, ui.checkBox_29, ui.checkBox_30};
    for (int i = 0; i < 6; ++i) syncChoices[i]->setChecked(isTrue(kSyncChoiceKeys[i]));
}

// Sets the box to the count the module works with and compares that with the raw stored text. It
// relies on loading_ being set by loadSettings: otherwise a change of the box would write the
// count in effect over the stored value the note is about.
void MainWindow::showCandidateCount(NorvishCfg& module) {
    const int inEffect = module.candidatesPerPage();
    ui_->comboBox_2->setCurrentText(QString::number(inEffect));
    const QString stored = text("common/preliminary_word_num");
    if (!wordNumNote_) {
        // Created on the first load and reused by later ones; its parent widget owns it.
        wordNumNote_ = new QLabel(ui_->widget);
        wordNumNote_->setObjectName("wordNumNote");
        wordNumNote_->setGeometry(230, 50, 330, 25);
        wordNumNote_->setStyleSheet(page_styles::kPlainLabel);
    }
    // Said beside the box when the file holds something the box cannot show.
    wordNumNote_->setVisible(stored != QString::number(inEffect));
    // The stored text is escaped because QLabel may take text with tags for rich text; a value
    // such as "<b>" is then shown literally.
    wordNumNote_->setText(tr("已保存的“%1”不在 %2–%3 之间，输入法按 %4 个使用")
                              .arg(stored.toHtmlEscaped())
                              .arg(NorvishCfg::kFewestCandidates)
                              .arg(NorvishCfg::kMostCandidates)
                              .arg(inEffect));
}

void MainWindow::loadHotkeys() {
    // Every chooser takes its stored letter before any shows it, so letters
    // that two hotkeys swapped in the file are not refused as conflicts.
    QString letters[5];
    for (int i = 0; i < 5; ++i) {
        // An empty result means there is no letter to show: the chooser then records nothing and
        // keeps its current entry.
        letters[i] = digit_flags::hotkeyLetter(text(kHotkeys[i].valueKey));
        if (!letters[i].isEmpty()) (ui_->*kHotkeys[i].chooser)->recordStored(letters[i]);
    }
    for (int i = 0; i < 5; ++i) {
        const HotkeyRow& row = kHotkeys[i];
        QCheckBox* enable = ui_->*row.enable;
        ShortcutComboBox* chooser = ui_->*row.chooser;
        if (isTrue(row.enableKey)) {
            enable->setChecked(true);
        } else {
            // The chooser is disabled explicitly because a switch that was already off emits
            // nothing. Turning a switch on does emit, and inputStyleChanged then enables the
            // chooser.
            enable->setChecked(false);
            chooser->setEnabled(false);
        }
        if (!letters[i].isEmpty()) {
            // The chooser writes its own key on a change.
            const QSignalBlocker quiet(chooser);
            chooser->setCurrentText(letters[i]);
        }
    }
}

void MainWindow::setSpeechHint(bool continuous) {
    const QString mark = tr("<font color = #FF0000 >%1</font>").arg("*");
    const QString hint = continuous ? tr("%1").arg(" 连续录音:点击鼠标开始识别")
                                    : tr("%1").arg(" 按住说话:按住鼠标开始说话,松开即识别");
    ui_->label_24->setText(mark + hint);
}

// Reads the whole text, changes one position and writes the whole back. Several flags changed in a
// row, as in a page reset, therefore need each earlier write to be visible in config_, or a later
// one would undo it.
void MainWindow::writeFlag(const char* key, int position, bool on) {
    write(key, digit_flags::withFlag(text(key), position, on));
}

// Handles the toggles of all button groups by id. Ids found in kChoices are radio buttons, which
// write one fixed value when checked; the remaining ids are check boxes, which write on both
// checking and unchecking.
void MainWindow::inputStyleChanged(int id, bool checked) {
    if (const Choice* choice = choiceOf(id)) {
        // Going from full to double pinyin, id 11 reports unchecked and disables the plan button,
        // then id 12 reports checked and enables it. This stands before the `checked` test so that
        // the controls follow either report.
        if (choice->key == kPhoneticHabitKey) {
            // Set on every toggle: the newly checked button reports last.
            const bool doublePinyin = choice->value == storedValue(PhoneticHabit::DoublePinyin);
            ui_->pushButton_3->setEnabled(doublePinyin);
            ui_->checkBox_6->setEnabled(!doublePinyin);
        }
        // A change of radio button arrives twice, once for the button losing the check. Without
        // this return the old value would be written as well.
        if (!checked) return;
        write(choice->key, QString::number(choice->value));
        if (choice->key == kSpeechStyleKey)
            setSpeechHint(choice->value == storedValue(SpeechOperation::Continuous));
        return;
    }
    switch (id) {
    case 6:
    case 7:
    case 8:
        writeFlag(kPageKeysKey, id - 6, checked);
        break;
    case 26:
        write("five_stroke/five_stroke_habit_decklink", onOff(checked));
        break;
    case 27:
        write("five_stroke/five_stroke_habit_remind", onOff(checked));
        break;
    default:
        // Ids 13 to 21 become positions 0 to 8, so id 15 changes position 2.
        if (id >= 13 && id <= 21) {
            writeFlag(kFuzzyKey, id - 13, checked);
        } else if (id >= kFirstHotkeySwitchId && id < kFirstHotkeySwitchId + 5) {
            // Id 32 gives row 2, the punctuation hotkey. The letter stays stored when its switch
            // goes off; only the chooser is disabled.
            const HotkeyRow& row = kHotkeys[id - kFirstHotkeySwitchId];
            write(row.enableKey, checked);
            (ui_->*row.chooser)->setEnabled(checked);
        } else if (id >= kFirstSyncChoiceId && id < kFirstSyncChoiceId + 6) {
            write(kSyncChoiceKeys[id - kFirstSyncChoiceId], checked);
        }
        break;
    }
}

void MainWindow::on_checkBox_stateChanged(int state) {
    // The box means "hide", so checked is stored as Hidden.
    const StatusBarDisplay display = state != Qt::Unchecked ? StatusBarDisplay::Hidden : StatusBarDisplay::Shown;
    write("common/status_bar_display", QString::number(storedValue(display)));
}

void MainWindow::on_comboBox_2_currentTextChanged(const QString& text) {
    write("common/preliminary_word_num", text);
    // During loading showCandidateCount decides about the note, so it must not be hidden from
    // here.
    if (!loading_ && wordNumNote_) wordNumNote_->hide();  // the file now holds what the box shows
}

void MainWindow::on_checkBox_2_stateChanged(int state) {
    write("shortcut/exchange_handle", onOff(state != Qt::Unchecked));
}

void MainWindow::on_comboBox_currentIndexChanged(int index) {
    // The inverse of the reading in loadSettings: entry 0 is stored as "1". No selection (-1)
    // would be stored as "0", which loads as no selection again.
    write("speech/speech_language", QString::number(index + 1));
}

void MainWindow::on_checkBox_6_stateChanged(int state) {
    write("phonetic/full_phonetic_initials", onOff(state != Qt::Unchecked));
}

void MainWindow::on_checkBox_15_stateChanged(int state) {
    write("common/oneself_mode", onOff(state == Qt::Checked));
}

// The restore choice "输入法配置" is written through its button group.
void MainWindow::on_checkBox_21_stateChanged(int) {}

void MainWindow::spPlanChanged(const int& index) {
    // The number is stored as it comes and handed to setPlan unchanged the next time the chooser
    // opens.
    write("phonetic/double_phonetic_plan", QString::number(index));
}

void MainWindow::on_pushButton_3_clicked() {
    // exec() runs its own event loop, so a second click could arrive while the chooser is open; it
    // is ignored.
    if (planChooser_->isVisible()) return;
    planChooser_->setFixedSize(planChooser_->size());
    // The stored plan, which a restore or another program may have changed
    // since the chooser was built.
    planChooser_->setPlan(text("phonetic/double_phonetic_plan").toInt());
    planChooser_->exec();
}

void MainWindow::on_pushButton_clicked() { configTool_.start(); }

void MainWindow::on_pushButton_6_clicked() {
    conflictList_.exec();
    // Runs after the dialog has closed, however it was closed. A result other than 0 is treated as
    // a failed save and goes through the same notice as the other settings.
    if (conflictList_.flushContent() != 0) noteWriteFailure();
}

// Marks a report as pending and leaves the work to the event loop. Further failures before the
// report return at once, so ten check boxes failing in one reset cause one notice. With `this` as
// the timer's context, nothing is called once the window is gone.
void MainWindow::noteWriteFailure() {
    if (failureReportPending_) return;
    failureReportPending_ = true;
    // A page reset changes several controls: one notice, after all of them.
    QTimer::singleShot(0, this, &MainWindow::reportWriteFailure);
}

void MainWindow::reportWriteFailure() {
    // The pages are reloaded before the notice, so behind it they already show the stored values.
    // The flag is cleared before show(), which lets a failure that happens during the notice queue
    // a report of its own.
    loadSettings();
    failureReportPending_ = false;
    write_failure_notice::show(this, store_.settings()->fileName());
}

// Works because the stack's index equals the Page value; a page inserted in one place only would
// reset the wrong settings.
void MainWindow::on_pushButton_4_clicked() { restorePageDefaults(pages_->currentIndex()); }

// Resets by setting the controls and letting their handlers write, so loading_ must be false. A
// control already at its default emits no change and thus writes nothing. The dictionary page has
// no case and is left as it is.
void MainWindow::restorePageDefaults(int page) {
    Ui_MainWindow& ui = *ui_;
    switch (page) {
    case BasicPage:
        ui.checkBox->setChecked(false);
        ui.comboBox_2->setCurrentText("5");
        checkOneOf(ui.radioButton_11, ui.radioButton_12);
        ui.checkBox_15->setChecked(false);
        break;
    case HotkeyPage:
        ui.radioButton->setChecked(true);
        ui.radioButton_2->setChecked(false);
        ui.radioButton_3->setChecked(false);
        for (QCheckBox* box : {ui.checkBox_2, ui.checkBox_3, ui.checkBox_4, ui.checkBox_5}) box->setChecked(true);
        // Checking the switch first enables its chooser through inputStyleChanged before the
        // default letter is set.
        for (const HotkeyRow& row : kHotkeys) {
            (ui_->*row.enable)->setChecked(true);
            (ui_->*row.chooser)->defaultValue(row.defaultLetter);
        }
        break;
    case SpeechPage:
        checkOneOf(ui.radioButton_4, ui.radioButton_5);
        // Needed when continuous recording was already chosen: no toggle then occurs to update the
        // hint.
        setSpeechHint(true);
        ui.comboBox->setCurrentIndex(0);
        break;
    case PinyinPage:
        checkOneOf(ui.radioButton_6, ui.radioButton_7);
        // Set directly for the case that full pinyin was already chosen and no toggle follows.
        ui.pushButton_3->setEnabled(false);
        // checkBox_6 writes its own key as "0"; the other nine each change one position of the
        // shared fuzzy text.
        for (QCheckBox* box : {ui.checkBox_6, ui.checkBox_7, ui.checkBox_8, ui.checkBox_9, ui.checkBox_10,
                               ui.checkBox_11, ui.checkBox_12, ui.checkBox_13, ui.checkBox_14, ui.checkBox_17})
            box->setChecked(false);
        break;
    case FiveStrokePage:
        // Gives pure five-stroke and, further down, an Enter key that commits the code, as
        // loadSettings pairs these buttons with those values.
        checkOneOf(ui.radioButton_9, ui.radioButton_8);
        ui.checkBox_19->setChecked(true);
        ui.checkBox_20->setChecked(true);
        checkOneOf(ui.radioButton_13, ui.radioButton_10);
        break;
    case AccountPage:
        // All six backup and restore choices are turned on; their keys are written through group
        // ids 35 to 40, checkBox_21 included, whose own handler is empty.
        for (QCheckBox* box : {ui.checkBox_28, ui.checkBox_29, ui.checkBox_30, ui.checkBox_21, ui.checkBox_16,
                               ui.checkBox_18})
            box->setChecked(true);
        break;
    default:
        break;
    }
}
