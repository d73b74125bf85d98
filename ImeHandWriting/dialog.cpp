/*
 * Edits the pen settings in the controls alone and hands them to PenStyle in one call on OK.
 * showStored() is the way back from the stored values to the controls: it runs once at
 * construction and again when a save fails. Colours travel as numbers 1 to 7, which are also the
 * swatches' ids in the button group; width and delay are derived from the choosers' row indexes. A
 * theme change repaints the dialog and the swatches without touching the choice.
 */
#include "dialog.h"

#include <QAbstractButton>

#include "button_styles.h"
#include "colorbutton.h"
#include "penlineedit.h"
#include "penstyle.h"
#include "ui_pensettingsdialog.h"
#include "write_failure_notice.h"
#include "wtk/theme.h"

namespace {

const QString kSelectedSwatch =
    QStringLiteral("QPushButton{ border-width:1px;  border-color:rgb(25, 135, 246); border-style:solid; }");
const QString kPlainSwatch = QStringLiteral("QPushButton{ border:none; }");
const QString kLabelFont = QStringLiteral("QLabel{font: 10pt;}");
const QString kHeadingFont = QStringLiteral("QLabel{font: 11pt 'Noto Sans CJK TC Bold';}");
const QString kChooserFont = QStringLiteral("QComboBox{font: 10pt; }");
// The pixel count is kept as the item's data, while the row index is what gets stored: 4 pixels is
// saved as "1".
const int kWidthsInPixels[] = {2, 4, 6};
const int kDefaultWidthStep = 0;
const int kDefaultDelayItem = 1;  // "2秒"

}  // namespace

namespace handwriting {

Dialog::Dialog(QWidget* parent) : Dialog(PenStyle::instance(), parent) {}

Dialog::Dialog(PenStyle* pen, QWidget* parent) : wtk::FramedDialog(parent), ui(new Ui::PenSettingsDialog), penStyle(pen) {
    // The uic-made setupUi connects the on_<object>_<signal> slots by object name, so renaming a
    // control or its slot alone breaks the link silently.
    ui->setupUi(this);
    setWindowTitle(QString());
    setContentsMargins(0, 2, 0, height() - 20);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setCloseButtonVisible(true);
    setFixedHeight(300);

    ColorButton* buttons[] = {ui->pushButton_4, ui->pushButton_5, ui->pushButton_6, ui->pushButton_7,
                              ui->pushButton_8, ui->pushButton_9, ui->pushButton_10};
    // Ids start at 1 to match the colour numbers: pushButton_4 is colour 1 and pushButton_10 is
    // colour 7.
    for (int number = 1; number <= 7; ++number) swatches.addButton(buttons[number - 1], number);
    swatches.setExclusive(true);
    connect(&swatches, SIGNAL(buttonClicked(int)), this, SLOT(inputStyleChanged(int)));

    ui->comboBox->setItemDelegate(new QPenStyleDelegate(ui->comboBox));
    for (int pixels : kWidthsInPixels) ui->comboBox->addItem(QIcon(), QString(), pixels);
    ui->comboBox->setLineEdit(new PenLineEdit(ui->comboBox));

    // Needs the swatch group and the width items in place, because it looks swatches up by id and
    // checks the stored step against the item count.
    showStored();

    for (QWidget* label : {ui->label, ui->label_3, ui->label_4, ui->label_6}) label->setStyleSheet(kLabelFont);
    ui->label_2->setStyleSheet(kHeadingFont);
    ui->label_5->setStyleSheet(kHeadingFont);
    ui->comboBox->setStyleSheet(kChooserFont);
    ui->comboBox_2->setStyleSheet(kChooserFont);

    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    connect(theme, &wtk::ThemeManager::themeTypeChanged, this,
            [this](wtk::ThemeType type) { paintTheme(type == wtk::DarkType ? "dark" : "light"); });
    // The signal reports later changes, so the present theme has to be painted once by hand.
    paintTheme(theme->themeType() == wtk::DarkType ? "dark" : "light");
}

Dialog::~Dialog() { delete ui; }

void Dialog::paintTheme(QString theme) {
    const bool dark = theme == QLatin1String("dark");
    ui->label_bottom->setStyleSheet(dark ? "QLabel{background-color:#323232;}" : "QLabel{background-color:#eff2f7;}");
    ui->pushButton_2->setStyleSheet(button_styles::filled(dark));
    ui->pushButton->setStyleSheet(button_styles::outlined(dark));
    ui->pushButton_3->setStyleSheet(button_styles::outlined(dark));
    ui->checkBox->setStyleSheet(button_styles::checkBox(dark));
    // A swatch shows the colour as the pen draws it on the canvas of the theme.
    for (QAbstractButton* swatch : swatches.buttons())
        static_cast<ColorButton*>(swatch)->setColor(PenStyle::colorOfNumber(swatches.id(swatch), dark));
}

void Dialog::showStored() {
    // On the first call colorNumber is still 0, which no swatch has as its id, so nothing is
    // deselected.
    setSwatchSelected(colorNumber, false);
    colorNumber = penStyle->getPenColor();
    setSwatchSelected(colorNumber, true);
    // A value edited into the file outside what the choosers offer shows the
    // default instead of no selection: OK would otherwise store width step -1
    // or a delay of 0 seconds, which commits before anything is recognised.
    const int step = penStyle->getPenWidth();
    ui->comboBox->setCurrentIndex(step >= 0 && step < ui->comboBox->count() ? step : kDefaultWidthStep);
    int seconds = 0;
    bool enabled = false;
    penStyle->getOnScreenEnable(seconds, enabled);
    // Row 0 stands for 1 second, so with three rows 1 to 3 are accepted, and 3 seconds selects row
    // 2.
    const bool offered = seconds >= 1 && seconds <= ui->comboBox_2->count();
    ui->comboBox_2->setCurrentIndex(offered ? seconds - 1 : kDefaultDelayItem);
    ui->checkBox->setChecked(enabled);
    // Set directly because toggled() is not emitted when setChecked() leaves the box as it was.
    ui->comboBox_2->setEnabled(enabled);
}

void Dialog::setSwatchSelected(int number, bool selected) {
    if (QAbstractButton* swatch = swatches.button(number))
        swatch->setStyleSheet(selected ? kSelectedSwatch : kPlainSwatch);
}

void Dialog::inputStyleChanged(int id) {
    // Without this return a second click on the current swatch would select it and then, two lines
    // on, deselect it.
    if (id == colorNumber) return;
    setSwatchSelected(id, true);
    setSwatchSelected(colorNumber, false);
    colorNumber = id;
}

// Puts the defaults into the controls: colour 1, the thinnest line, no automatic commit, 2
// seconds. Nothing is stored until OK, so cancelling still keeps the old pen.
void Dialog::on_pushButton_released() {
    inputStyleChanged(1);
    ui->comboBox->setCurrentIndex(kDefaultWidthStep);
    ui->checkBox->setChecked(false);
    ui->comboBox_2->setCurrentIndex(kDefaultDelayItem);
    ui->comboBox_2->setEnabled(false);
}

void Dialog::on_pushButton_2_released() {
    // Converts the controls back to stored form: width as a row index, delay as row plus one, so
    // row 1 is passed as "2".
    const int rc = penStyle->setPen(QString::number(ui->comboBox->currentIndex()), QString::number(colorNumber),
                                    QString::number(ui->comboBox_2->currentIndex() + 1), ui->checkBox->isChecked());
    if (rc != 0) {
        // Nothing was stored and the pen stays as it was: say so, and show
        // the stored pen rather than the choice that was not kept.
        showStored();
        write_failure_notice::show(this, penStyle->settingsFileName());
        return;
    }
    accept();
    emit planChanged();
}

void Dialog::on_pushButton_3_released() { reject(); }

void Dialog::on_checkBox_toggled(bool on) { ui->comboBox_2->setEnabled(on); }

}  // namespace handwriting
