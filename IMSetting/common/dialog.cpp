/*
 * Keeps two states apart: the list's current row, which the picture follows, and plan_, which
 * changes only through setPlan() or the confirming button. List row n stands for plan n + 1. Every
 * change of selection, plan or theme ends in showImage(), which draws the SVG anew for the label.
 */
#include "dialog.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "button_styles.h"
#include "shared_resources.h"
#include "ui_dialog.h"
#include "wtk/theme.h"

Dialog::Dialog(int plan, QWidget* parent)
    : wtk::FramedDialog(parent), ui(new Ui::Dialog), plan_(plan) {
    shared_widgets::initResources();
    ui->setupUi(this);
    setPlan(plan);
    setWindowTitle("");
    setContentsMargins(0, 2, 0, height() - 20);
    setCloseButtonVisible(true);
    ui->label_3->setStyleSheet("QLabel{font: 11pt 'Noto Sans CJK TC Bold';}");
    ui->label_2->setStyleSheet("QLabel{font: 10pt;}");
    ui->label->setStyleSheet("QLabel{font: 10pt;}");
    ui->comboBox->setStyleSheet("QComboBox{font: 10pt; }");
    wtk::followTheme(this, [this](bool dark) {
        ui->pushButton->setStyleSheet(button_styles::outlined(dark));
        ui->pushButton_3->setStyleSheet(button_styles::outlined(dark));
        ui->pushButton_2->setStyleSheet(button_styles::filled(dark));
        // Uses the list's row, not plan_, so a theme change keeps a choice not yet confirmed on
        // show.
        showImage(ui->comboBox->currentIndex() + 1);
    });
}

Dialog::~Dialog() { delete ui; }

void Dialog::setPlan(int plan) {
    constexpr int kPlans = 7;
    plan_ = plan >= 1 && plan <= kPlans ? plan : 1;
    reset();
}

void Dialog::reset() {
    ui->comboBox->setCurrentIndex(plan_ - 1);
    // Needed when the row was already current: setCurrentIndex() then emits no signal and the slot
    // does not draw.
    showImage(plan_);
}

void Dialog::showImage(int plan) {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    const QString path = QString(dark ? ":/images/sp%1.svg" : ":/images/spw%1.svg").arg(plan);
    // The load only tests that the picture can be read; the drawing itself comes from the SVG
    // renderer.
    if (!image_.load(path)) return;

    // Whole logical pixels, so the picture is neither blurred nor cut.
    const qreal ratio = devicePixelRatioF();
    const QSize logical = ui->label_2->size();
    const QSize pixels(qRound(qRound(logical.width() / ratio) * ratio),
                       qRound(qRound(logical.height() / ratio) * ratio));
    QPixmap picture(pixels);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    // Set after painting, so that the target rectangle above counts in device pixels.
    picture.setDevicePixelRatio(ratio);
    ui->label_2->setPixmap(picture);
    shownImage_ = path;
}

void Dialog::on_comboBox_currentIndexChanged(int index) { showImage(index + 1); }

void Dialog::on_pushButton_2_released() {
    // Stored before the signal, so a slot that reads plan() gets the new value.
    plan_ = ui->comboBox->currentIndex() + 1;
    emit planChanged(plan_);
    accept();
}

void Dialog::on_pushButton_3_released() { reject(); }

// Like any other choice in the list, the default is stored only by "确定":
// "取消" must leave the plan as it was.
void Dialog::on_pushButton_released() {
    ui->comboBox->setCurrentIndex(0);
    showImage(1);
}
