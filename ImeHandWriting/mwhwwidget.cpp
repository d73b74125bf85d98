/*
 * Runs the line-writing page: candidate words come from the canvas and clicks on them go back to
 * it. The canvas emits multi_word_callback, display_words fills the row of labels, and a clicked
 * label is connected straight to the canvas's HWOperator. The constructor has to build the buttons
 * before setUpShared receives them, and the labels before the first theme is applied. A theme
 * change writes the style sheets of buttons and labels anew, with the theme read from
 * ThemeManager.
 */
#include "mwhwwidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QSpacerItem>

#include "custombutton.h"
#include "imehwregionlabel.h"
#include "state_icons.h"
#include "symbolpanelbar.h"
#include "ui_mwhwwidget.h"
#include "wordlabel.h"
#include "wtk/theme.h"

namespace {

const int kCanvasWidth = 7000;
const int kCanvasHeight = 5000;

CustomeButton* actionButton(QWidget* page, const QString& text) {
    auto* button = new CustomeButton(page);
    button->setText(text);
    return button;
}

// activeIcon takes no theme, so the light and dark versions of a button differ only in the resting
// picture.
void setActionIcons(CustomeButton* button, const QString& stem, bool dark) {
    button->setIcons(restingIcon(stem, dark), activeIcon(stem), activeIcon(stem));
}

// The three upright buttons form one strip: rounded at its two ends, the
// middle one without top and bottom borders.
QString actionButtonSheet(bool light, int paddingTop, const QString& shape, const QString& hoverShape) {
    // Each arg call fills the lowest-numbered markers left, so the calls must stay in this order:
    // %1 and %2 take the colours, %3 the padding, %4 and %5 the shapes. The shape follows the
    // general border in the same rule, so its border-top:none overrides that border.
    return QStringLiteral("QToolButton{font:9pt;background:%1;border:1px solid %2;background-repeat:no-repeat;"
                          "background-position:top center;background-origin:content;padding-top:%3px;outline:none;"
                          "%4}QToolButton:hover{color:#1987F6;%5}")
        .arg(light ? "#E7F3FF" : "#424242", light ? "#C3C4C6" : "#797c83 60%")
        .arg(paddingTop)
        .arg(shape, hoverShape);
}

// The hover background is light in both themes: under the dark theme the
// hovered word takes the light theme's text colour.
QString candidateSheet(bool light) {
    return QStringLiteral("QLabel{border: 1px solid %1;border-left:none;border-bottom:none;font:18pt;padding:8px;}"
                          "QLabel:hover{background: #D1E7FD;%2}")
        .arg(light ? "#d3d3d3" : "#797c83 60%", light ? "" : "color:#4A5061;");
}

}  // namespace

MWHWWidget::MWHWWidget(QWidget* parent) : HandwritingPage(parent), ui(new Ui::MWHWWidget) {
    ui->setupUi(this);
    drawBackButton = actionButton(this, QString::fromUtf8("退\n一\n笔"));
    firstScreenButton = actionButton(this, QString::fromUtf8("首\n选\n上\n屏"));
    overWriteButton = actionButton(this, QString::fromUtf8("重\n写"));
    ImeHWRegionLabel* region = ui->HWRegion_2;
    setUpShared(formParts(ui, region, drawBackButton, firstScreenButton, overWriteButton));

    // Contents and canvas share one fixed size, so resizing the window only changes how much of
    // the canvas shows.
    ui->scrollAreaWidgetContents->setFixedSize(kCanvasWidth, kCanvasHeight);
    region->setFixedSize(kCanvasWidth, kCanvasHeight);
    for (int i = 0; i < kCandidateLabels; ++i) {
        auto* label = new WordLabel(ui->scrollAreaWidgetContents);
        label->setObjectName(QStringLiteral("label_hx_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(46);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        ui->horizontalLayout->addWidget(label);
        candidates.append(label);
        connect(label, &WordLabel::label_clicked, region, &ImeHWRegionLabel::HWOperator);
    }
    // Takes up the width left over, which keeps the labels together at the left of the row.
    ui->horizontalLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding));
    region->setBackgroundStyle(1);
    connect(region, &ImeHWRegionLabel::multi_word_callback, this, &MWHWWidget::display_words);
    ui->scrollArea->viewport()->installEventFilter(this);
    upateWindowTheme();
}

MWHWWidget::~MWHWWidget() { delete ui; }

ImeHWRegionLabel* MWHWWidget::canvas() const { return ui->HWRegion_2; }

void MWHWWidget::reload() {
    ui->HWRegion_2->update();
    ui->HWRegion_2->fresh();
}

void MWHWWidget::clear() {
    for (WordLabel* label : candidates) label->clear();
}

// Clearing first keeps words of a longer earlier list from staying behind. A word keeps its place
// in the list: with three entries of which the second is not a map, labels 0 and 2 are filled and
// label 1 stays blank. Entries past the fortieth are dropped.
void MWHWWidget::display_words(QVariantList words) {
    clear();
    for (int i = 0; i < words.size() && i < kCandidateLabels; ++i)
        if (words[i].type() == QVariant::Map) candidates[i]->setText(words[i].toMap().value("word").toString());
}

QString MWHWWidget::firstCandidateText() const { return candidates[0]->text(); }

void MWHWWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buttons are placed by hand as one strip without gaps: y 50 to 130, 130 to 210 and 210 to
    // 310. At a page width of 600 they start at x 570.
    const int x = width() - 30;
    drawBackButton->setGeometry(x, 50, 30, 80);
    overWriteButton->setGeometry(x, 130, 30, 80);
    firstScreenButton->setGeometry(x, 210, 30, 100);
    paintSpicificSymbols();
}

bool MWHWWidget::eventFilter(QObject* watched, QEvent* event) {
    // The canvas is far larger than the page; the wheel must not move it.
    if (watched == ui->scrollArea->viewport() && event->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(watched, event);
}

// A theme type other than DarkType gets the light look.
void MWHWWidget::upateWindowTheme() {
    if (wtk::ThemeManager::instance()->themeType() == wtk::DarkType)
        paintBlackTheme();
    else
        paintLightTheme();
}

void MWHWWidget::paintLightTheme() { paintTheme(true); }

void MWHWWidget::paintBlackTheme() { paintTheme(false); }

void MWHWWidget::paintTheme(bool light) {
    bar->paintTheme(light, true);
    setActionIcons(drawBackButton, "tuiyibi", !light);
    setActionIcons(firstScreenButton, "shanpin", !light);
    setActionIcons(overWriteButton, "chongxie", !light);
    drawBackButton->setStyleSheet(actionButtonSheet(light, 4, "border-top-left-radius:5px;", QString()));
    overWriteButton->setStyleSheet(actionButtonSheet(light, 6, "border-top:none;border-bottom:none;",
                                                     "border-top:none;border-bottom:none;"));
    firstScreenButton->setStyleSheet(actionButtonSheet(light, 5, "border-bottom-left-radius:5px;", QString()));
    for (WordLabel* label : candidates) label->setStyleSheet(candidateSheet(light));
}
