/*
 * Walks through four steps on five stacked pages, filling the controls from the stored settings at
 * the start and writing the choices back in one save at the end. step_ is the hub: the next and
 * back buttons change it and emit statusChanged, on_change() turns it into page, buttons and step
 * labels, and paintTheme() repaints those labels from the same number when the theme changes.
 * Until save() the choices live in the controls, apart from the plan in planText_. The program
 * ends through finish(), which quits only after a successful save, or through the question the
 * close button asks.
 */
#include "widget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QMouseEvent>
#include <QSettings>
#include <QStackedLayout>

#include "button_styles.h"
#include "check_flags.h"
#include "dialog.h"
#include "norvishCfgValues.h"
#include "suredialog.h"
#include "ui_widget.h"
#include "wizard_resources.h"
#include "write_failure_notice.h"
#include "wtk/theme.h"

namespace {

const char kRadioStyle[] = "QRadioButton{font: 10pt;  border:none;}";
const char kPageLabelStyle[] = "QLabel{font: 10pt;}";

bool isDark() { return wtk::ThemeManager::instance()->themeType() == wtk::DarkType; }

// Whether `key` holds the number of `value` (a text that is no number reads
// as 0).
template <class Value>
bool storedAs(const QMap<QString, QVariant>& cache, const char* key, Value value) {
    return cache.value(key).toInt() == storedValue(value);
}

// The text the file stores for `value`.
template <class Value>
QString number(Value value) {
    return QString::number(storedValue(value));
}

}  // namespace

Widget::Widget(QWidget* parent) : wtk::MainWindow(parent), ui(new Ui::Widget) {
    wizard_resources::init();
    config_ = &store_.keyCache();

    ui->setupUi(this);

    pages_ = new QStackedLayout();
    // The order fixes the indexes on_change() uses. Pages 1 and 2, five-stroke and pinyin habits,
    // are alternatives for the same step, which is why four steps need five pages.
    for (QWidget* page : {ui->widget_1, ui->widget_2, ui->widget_3, ui->widget_4, ui->widget_5})
        pages_->addWidget(page);
    ui->verticalLayout->addLayout(pages_);
    pages_->setCurrentIndex(0);

    inputModeGroup_.addButton(ui->radioButton, 1);
    inputModeGroup_.addButton(ui->radioButton_2, 2);
    statusBarGroup_.addButton(ui->radioButton_3, 3);
    statusBarGroup_.addButton(ui->radioButton_4, 4);
    pinyinStyleGroup_.addButton(ui->radioButton_6, 5);
    pinyinStyleGroup_.addButton(ui->radioButton_7, 6);
    fiveStrokeStyleGroup_.addButton(ui->radioButton_8, 7);
    fiveStrokeStyleGroup_.addButton(ui->radioButton_9, 8);
    enterKeyGroup_.addButton(ui->radioButton_10, 9);
    enterKeyGroup_.addButton(ui->radioButton_13, 10);
    ui->radioButton_4->setChecked(true);
    ui->radioButton_6->setChecked(true);
    ui->checkBox_6->setChecked(true);
    ui->radioButton_8->setChecked(true);
    ui->radioButton_13->setChecked(true);
    // Set by hand to match radioButton_6: the toggle signal is connected only below, and if the
    // store also says full pinyin, init() changes nothing and no signal comes.
    ui->pushButton_5->setEnabled(false);

    // Must precede init(): a stored double pinyin checks radioButton_7 there, and this slot then
    // enables the plan button.
    connect(&pinyinStyleGroup_, &QButtonGroup::idToggled, this,
            &Widget::inputStyleChanged);

    const int plan = config_->value("phonetic/double_phonetic_plan").toInt();
    planChooser_ = new Dialog(plan, this);
    planChooser_->hide();
    connect(planChooser_, &Dialog::planChanged, this, &Widget::spPlanChanged);
    planText_ = QString::number(plan);

    connect(this, &Widget::statusChanged, this, &Widget::on_change);
    // step_ has not changed yet, but the first page needs its state too: this hides the back and
    // finish buttons before the window shows.
    emit statusChanged();

    init();

    const QString exclusiveHint = QString("为了给用户带来更好的体验，") + "<br>" +
                                  "该模式下将关闭有可能引起冲突的" + "<br>" +
                                  "第三方输入法软件,若取消勾选，" + "<br>" + "需注销后方可生效";
    ui->checkBox->setToolTip(exclusiveHint);
    ui->pushButton_cike->setToolTip(exclusiveHint);

    // Out of sight but still in use: init() fills the buttons among them and save() reads them, so
    // their settings are written back with the rest.
    for (QWidget* hidden : {static_cast<QWidget*>(ui->checkBox_6), static_cast<QWidget*>(ui->label_21),
                            static_cast<QWidget*>(ui->radioButton_5), static_cast<QWidget*>(ui->radioButton_11),
                            static_cast<QWidget*>(ui->radioButton_12), static_cast<QWidget*>(ui->checkBox_2)})
        hidden->hide();
    ui->label_22->move(ui->label_21->pos());
    ui->checkBox_3->move(ui->radioButton_5->pos());
    ui->checkBox_4->move(ui->radioButton_11->pos());
    ui->checkBox_5->move(ui->radioButton_12->pos());
    for (QWidget* hidden : {static_cast<QWidget*>(ui->checkBox_20), static_cast<QWidget*>(ui->radioButton_10),
                            static_cast<QWidget*>(ui->label_31), static_cast<QWidget*>(ui->radioButton_13),
                            static_cast<QWidget*>(ui->label_2)})
        hidden->hide();
    // Comes after init(), whose applyStyles() would put the 10pt page style over this font.
    ui->label_14->setStyleSheet("QLabel{font:14pt;}");
    ui->checkBox->hide();
    ui->pushButton_cike->hide();

    connect(wtk::ThemeManager::instance(), &wtk::ThemeManager::themeTypeChanged, this,
            [this](wtk::ThemeType type) { paintTheme(type == wtk::DarkType ? "dark" : "light"); });
    paintTheme(isDark() ? "dark" : "light");

    ui->pushButton_close->setNormalIcon(":/images/close.svg");
    ui->pushButton_close->setHoverIcon(":/images/close-red.svg");
    ui->pushButton_close->setPressIcon(":/images/close-red.svg");
    ui->pushButton_cike->setNormalIcon(":/images/cike.svg");
    ui->pushButton_cike->setHoverIcon(":/images/cike.svg");
    ui->pushButton_cike->setPressIcon(":/images/cike.svg");
}

Widget::~Widget() {
    // on_change() reaches through ui, so its signal is cut before ui is freed.
    disconnect(this, &Widget::statusChanged, this, &Widget::on_change);
    delete ui;
}

void Widget::applyStyles() {
    // The buttons and check boxes take the theme's look (paintTheme).
    for (QRadioButton* radio : findChildren<QRadioButton*>()) radio->setStyleSheet(kRadioStyle);
    ui->comboBox_2->setStyleSheet("QComboBox{font: 10pt; }");
    for (QWidget* page : {ui->widget_1, ui->widget_2, ui->widget_3, ui->widget_4, ui->widget_5})
        for (QLabel* label : page->findChildren<QLabel*>()) label->setStyleSheet(kPageLabelStyle);
}

// Fills the controls from the store. Each two-way choice tests for one value and takes the other
// button for everything else, so an unknown number still checks a button: any input_mode that is
// not pinyin's selects five-stroke.
void Widget::init() {
    applyStyles();
    const QMap<QString, QVariant>& c = *config_;

    (storedAs(c, "common/input_mode", InputMode::Pinyin) ? ui->radioButton : ui->radioButton_2)->setChecked(true);
    // findText() gives -1 for a number the box does not offer, such as 12; the preset entry then
    // stays selected and save() writes that.
    const int count = ui->comboBox_2->findText(c.value("common/preliminary_word_num").toString());
    if (count >= 0) ui->comboBox_2->setCurrentIndex(count);
    (storedAs(c, "common/status_bar_display", StatusBarDisplay::Hidden) ? ui->radioButton_3 : ui->radioButton_4)
        ->setChecked(true);
    ui->checkBox->setChecked(c.value("common/oneself_mode").toInt() != 0);

    (storedAs(c, "phonetic/phonetic_habit", PhoneticHabit::FullPinyin) ? ui->radioButton_6 : ui->radioButton_7)
        ->setChecked(true);
    ui->checkBox_6->setChecked(c.value("phonetic/full_phonetic_initials").toInt() == 1);
    // The boxes must stand in the same order as in save(), as each is matched to its character by
    // position alone.
    check_flags::load(c.value("phonetic/fuzzy_syllables").toString(),
                      {ui->checkBox_7, ui->checkBox_8, ui->checkBox_9, ui->checkBox_10, ui->checkBox_11,
                       ui->checkBox_12, ui->checkBox_13, ui->checkBox_14, ui->checkBox_15});

    (storedAs(c, "five_stroke/input_style", FiveStrokeStyle::MixedWithPinyin) ? ui->radioButton_8 : ui->radioButton_9)
        ->setChecked(true);
    // These two are only ever unticked here: a number other than 0 leaves the box as the form made
    // it, while a missing key reads as 0.
    if (c.value("five_stroke/five_stroke_habit_decklink").toInt() == 0) ui->checkBox_19->setChecked(false);
    if (c.value("five_stroke/five_stroke_habit_remind").toInt() == 0) ui->checkBox_20->setChecked(false);
    (storedAs(c, "five_stroke/five_stroke_enter_function", FiveStrokeEnter::CommitCode) ? ui->radioButton_13
                                                                                        : ui->radioButton_10)
        ->setChecked(true);

    // A value that is neither Shift's nor Ctrl's number falls through to radioButton_12, which
    // save() stores as None.
    const char exchange[] = "shortcut/chinese_english_exchange";
    (storedAs(c, exchange, ExchangeKey::Shift)  ? ui->radioButton_5
     : storedAs(c, exchange, ExchangeKey::Ctrl) ? ui->radioButton_11
                                                : ui->radioButton_12)
        ->setChecked(true);
    ui->checkBox_2->setChecked(c.value("shortcut/exchange_handle").toString() == "1");
    check_flags::load(c.value("shortcut/page_turning_shortcut").toString(),
                      {ui->checkBox_3, ui->checkBox_4, ui->checkBox_5});
}

// Returns what the store reports; finish() takes 0 for success. Only the chosen mode's settings go
// into the list, so the stored habits of the other mode stay as they were: pinyin gives 4 common,
// 3 phonetic and 3 shortcut keys, five-stroke 4, 4 and 3.
int Widget::save() {
    // One save for all choices: either every one is stored or none is.
    SettingValues values;
    auto add = [&values](const char* key, const QString& value) { values.append({key, value}); };
    add("common/input_mode", number(ui->radioButton->isChecked() ? InputMode::Pinyin : InputMode::FiveStroke));
    add("common/preliminary_word_num", ui->comboBox_2->currentText());
    add("common/status_bar_display",
        number(ui->radioButton_3->isChecked() ? StatusBarDisplay::Hidden : StatusBarDisplay::Shown));
    add("common/oneself_mode", ui->checkBox->isChecked() ? "1" : "0");

    if (ui->radioButton->isChecked()) {
        const bool fullPinyin = ui->radioButton_6->isChecked();
        add("phonetic/phonetic_habit", number(fullPinyin ? PhoneticHabit::FullPinyin : PhoneticHabit::DoublePinyin));
        // The initials switch belongs to full pinyin and the plan to double pinyin; the one not in
        // use is left out and keeps its stored value.
        if (fullPinyin)
            add("phonetic/full_phonetic_initials", ui->checkBox_6->isChecked() ? "1" : "0");
        else
            add("phonetic/double_phonetic_plan", planText_);
        add("phonetic/fuzzy_syllables",
            check_flags::save({ui->checkBox_7, ui->checkBox_8, ui->checkBox_9, ui->checkBox_10, ui->checkBox_11,
                               ui->checkBox_12, ui->checkBox_13, ui->checkBox_14, ui->checkBox_15}));
    } else {
        add("five_stroke/input_style", number(ui->radioButton_8->isChecked() ? FiveStrokeStyle::MixedWithPinyin
                                                                             : FiveStrokeStyle::PureFiveStroke));
        add("five_stroke/five_stroke_habit_decklink", ui->checkBox_19->isChecked() ? "1" : "0");
        add("five_stroke/five_stroke_habit_remind", ui->checkBox_20->isChecked() ? "1" : "0");
        add("five_stroke/five_stroke_enter_function",
            number(ui->radioButton_13->isChecked() ? FiveStrokeEnter::CommitCode : FiveStrokeEnter::ClearCode));
    }

    add("shortcut/chinese_english_exchange", number(ui->radioButton_5->isChecked()    ? ExchangeKey::Shift
                                                    : ui->radioButton_11->isChecked() ? ExchangeKey::Ctrl
                                                                                      : ExchangeKey::None));
    add("shortcut/exchange_handle", ui->checkBox_2->isChecked() ? "1" : "0");
    add("shortcut/page_turning_shortcut", check_flags::save({ui->checkBox_3, ui->checkBox_4, ui->checkBox_5}));
    return store_.writeConfigurationByNodes(values);
}

// True means saved and on the way out. The close button needs the false to go on to its question,
// whereas pb_e can ignore it.
bool Widget::finish() {
    if (save() == 0) {
        QCoreApplication::quit();
        return true;
    }
    // The last page must not claim a success: the choices stay on screen for
    // another try, and the notice says which file refused them.
    ui->label_14->setText(tr("设置未能保存"));
    write_failure_notice::show(this, store_.settings()->fileName());
    return false;
}

QString Widget::pictureFile(const QString& stem) const {
    return QString(":/images/%1.%2").arg(stem, isDark() ? "svg" : "png");
}

void Widget::setStepLabel(QLabel* label, const QString& picture, const QString& colour) {
    label->setStyleSheet(QString("font: 9pt 'Noto Sans Display';color:%1;border-image: url(%2);")
                             .arg(colour, pictureFile(picture)));
}

// Each step sets only what can differ after coming from a neighbour, which works because step_
// moves by one. Step 1, for instance, does not touch pb_n or pb_e: step 3, which swaps them, is
// left only through step 2, and that step swaps them back. A jump over steps would leave stale
// buttons and labels.
void Widget::on_change() {
    // The dark banners are dark grey: their texts are white like the current
    // step's, where black would fade (2.1:1).
    const QString white = "#ffffff", black = isDark() ? white : "#000000";
    switch (step_) {
        case 0:
            ui->pb_f->hide();
            ui->pb_e->hide();
            pages_->setCurrentIndex(0);
            setStepLabel(ui->label_5, "flow11", white);
            setStepLabel(ui->label_6, "flow2", black);
            break;
        case 1:
            ui->pb_f->show();
            pages_->setCurrentIndex(ui->radioButton->isChecked() ? 2 : 1);
            setStepLabel(ui->label_5, "flow1", black);
            setStepLabel(ui->label_6, "flow22", white);
            setStepLabel(ui->label_7, "flow2", black);
            break;
        case 2:
            ui->pb_e->hide();
            ui->pb_f->show();
            ui->pb_n->show();
            pages_->setCurrentIndex(3);
            setStepLabel(ui->label_6, "flow2", black);
            setStepLabel(ui->label_7, "flow22", white);
            setStepLabel(ui->label_8, "flow3", black);
            break;
        case 3:
            ui->pb_n->hide();
            ui->pb_f->show();
            ui->pb_e->show();
            pages_->setCurrentIndex(4);
            setStepLabel(ui->label_7, "flow2", black);
            setStepLabel(ui->label_8, "flow33", white);
            break;
        default:
            break;
    }
}

// Unlike on_change() this writes all four step labels, since a theme change alters the file type
// of every picture and not just those of the neighbouring steps.
void Widget::paintTheme(QString theme) {
    const bool dark = theme == "dark";
    ui->label_3->setStyleSheet(dark ? "QLabel{background-color:#424242;}" : "QLabel{background-color:#eff2f7;}");
    ui->label_9->setStyleSheet(dark ? "QLabel{background-color:#323232;}" : "QLabel{background-color:#eff2f7;}");

    // Row is the step, column the label: in step 2 the row reads flow1, flow2, flow22, flow3, so
    // label_7 has the picture of the current step.
    static const char* const kPictures[4][4] = {
        {"flow11", "flow2", "flow2", "flow3"},
        {"flow1", "flow22", "flow2", "flow3"},
        {"flow1", "flow2", "flow22", "flow3"},
        {"flow1", "flow2", "flow2", "flow33"},
    };
    for (QPushButton* button : {ui->pb_n, ui->pb_e})
        button->setStyleSheet(button_styles::filled(dark));
    // Disabled ones grey out on either ground ("双拼方案设定" while five-stroke
    // is chosen).
    for (QPushButton* button : {ui->pb_f, ui->pushButton_4, ui->pushButton_5})
        button->setStyleSheet(button_styles::outlined(dark));
    for (QCheckBox* box : findChildren<QCheckBox*>()) box->setStyleSheet(button_styles::checkBox(dark));
    // The table has rows 0 to 3 only; any other step_ would read past it.
    if (step_ < 0 || step_ > 3) return;
    QLabel* const labels[4] = {ui->label_5, ui->label_6, ui->label_7, ui->label_8};
    for (int i = 0; i < 4; ++i)
        labels[i]->setStyleSheet(
            QString("QLabel{font: 9pt 'Noto Sans Display';color:%1;border-image: url(:/images/%2.%3);}")
                .arg(dark ? "#ffffff" : "#000000", kPictures[step_][i], dark ? "svg" : "png"));
}

void Widget::inputStyleChanged(int id, bool checked) {
    // A switch reports both buttons, the one going off and the one going on; only the second
    // counts.
    if (!checked) return;
    if (id == 5) {
        ui->checkBox_6->setEnabled(true);
        ui->pushButton_5->setEnabled(false);
    } else if (id == 6) {
        ui->checkBox_6->setEnabled(false);
        ui->pushButton_5->setEnabled(true);
    }
}

// The plan waits in planText_ until save(), which writes it only for double pinyin.
void Widget::spPlanChanged(const int& index) { planText_ = QString::number(index); }

// setupUi() connects these released slots by their names, so a button and its slot must be renamed
// together. No upper bound is checked here: on_change() hides pb_n in step 3, as it hides pb_f in
// step 0.
void Widget::on_pb_n_released() {
    ++step_;
    emit statusChanged();
}

void Widget::on_pb_f_released() {
    --step_;
    emit statusChanged();
}

void Widget::on_pb_e_released() { finish(); }

// Saves only in the last step; in an earlier one closing goes straight to the question, and
// accepting it quits with nothing written.
void Widget::on_pushButton_close_released() {
    // When the last step cannot save, closing still asks before the choices
    // are given up.
    if (step_ == 3 && finish()) return;
    SureDialog sure(this);
    sure.setTitleString(QString("%1").arg(tr("提示")));
    sure.setContentString(QString("%1").arg(tr("确定要放弃所有修改并退出")) + "<br>" +
                          QString("%1").arg(tr("设置向导吗?")));
    if (sure.exec() == QDialog::Accepted) QCoreApplication::quit();
}

void Widget::on_pushButton_4_released() { configTool_.start(); }

void Widget::on_pushButton_5_released() {
    if (planChooser_->isVisible()) return;
    planChooser_->setFixedSize(planChooser_->size());
    // The chooser is one object reused for each opening, so it is reset before it shows. A
    // confirmed plan arrives through spPlanChanged(), not through the result of exec().
    planChooser_->reset();
    planChooser_->exec();
}

// The title bar is hidden: the window is dragged by any free spot with the
// left button.
void Widget::mousePressEvent(QMouseEvent* event) {
    // press() decides whether a drag begins; the cursor changes only then, so a right click leaves
    // it as it is.
    if (drag_.press(this, event)) setCursor(Qt::ClosedHandCursor);
}

void Widget::mouseMoveEvent(QMouseEvent* event) { drag_.move(this, event); }

void Widget::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_.release(event)) setCursor(Qt::ArrowCursor);
}
