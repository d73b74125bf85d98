/*
 * Shows recognition results on labels and sends a clicked one back to the canvas. The canvas
 * delivers a word list to displayWords, which puts single characters into the grid and short
 * phrases into the phrase row, then asks for associations of the first character. associationNum
 * tells a plain result (0) from the association results that follow. Pointer moves pick the label
 * enlarged in the preview, and a short timer falls back to the first candidate. resultLock keeps
 * displayWords and on_LabelMouseMove from using the labels at the same time.
 */
#include "hwwidget.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QReadLocker>
#include <QWriteLocker>

#include "imehwregionlabel.h"
#include "state_icons.h"
#include "symbolpanelbar.h"
#include "ui_hwwidget.h"
#include "wordlabel.h"
#include "wtk/theme.h"
#include "xpushbutton.h"

namespace {

const int kPreviewPoints = 60;
const int kPinyinPoints = 16;
const int kGridLabels = 10;    // the preview and label_1 to label_9
const int kPhraseLabels = 4;
const int kLongestPhrase = 3;  // characters

// paintTheme looks for these exact strings in the labels' style sheets and swaps one for the
// other, so they must match the sheets letter for letter.
const QString kLightBorder = QStringLiteral("border: 1px solid #D6D6D6;");
const QString kDarkBorder = QStringLiteral("border: 1px solid #797c83 60%;");
// The form draws the candidates, the preview and the pinyin in #4A5061, which
// the dark page would swallow (1.8:1). Under the dark theme a later rule
// lights the plain state up; hover and highlight keep their light box and
// their dark text.
const QString kDarkText = QStringLiteral("QLabel{color:#E6E6E6;}");

// The action buttons lie along the canvas's bottom edge, icons at the left.
QString actionButtonSheet(bool light, int paddingLeft, const QString& corner) {
    return QStringLiteral("QPushButton{font:9pt;background:%1;border:1px solid %2;border-left:none;outline:none;"
                          "background-repeat:no-repeat;background-position:left center;background-origin:content;"
                          "padding-left:%3px;%4}QPushButton:hover{color:#1987F6;}")
        .arg(light ? "#E7F3FF" : "#424242", light ? "#C3C4C6" : "#797c83 60%")
        .arg(paddingLeft)
        .arg(corner);
}

XPushButton* actionButton(QWidget* page, const QString& text) {
    auto* button = new XPushButton(page);
    button->setText(text);
    button->setIconSize(QSize(14, 14));
    return button;
}

}  // namespace

HWWidget::HWWidget(QWidget* parent) : HandwritingPage(parent), ui(new Ui::HWWidget) {
    hoverIndex_ = 1;
    ui->setupUi(this);
    // The form lacks these three buttons; they must exist before setUpShared connects them.
    drawBackButton = actionButton(this, QString::fromUtf8("退一笔"));
    firstScreenButton = actionButton(this, QString::fromUtf8("首选上屏"));
    overWriteButton = actionButton(this, QString::fromUtf8("重写"));
    ImeHWRegionLabel* region = ui->HWRegion_1;
    setUpShared(formParts(ui, region, drawBackButton, firstScreenButton, overWriteButton));
    connect(region, &ImeHWRegionLabel::single_word_callback, this, &HWWidget::displayWords);
    // A direct connection updates associationNum before the emit returns, in the emitting thread,
    // rather than at some later turn of the event loop.
    connect(region, &ImeHWRegionLabel::triggerAssociation, this, &HWWidget::on_WordAssociation,
            Qt::DirectConnection);
    region->setBackgroundStyle(0);

    candidates = {ui->label,   ui->label_1, ui->label_2, ui->label_3, ui->label_4,
                  ui->label_5, ui->label_6, ui->label_7, ui->label_8, ui->label_9};
    phrases = {ui->label_11, ui->label_12, ui->label_13, ui->label_14};
    int index = 0;
    // Numbers the labels 0 to 13 across both lists: the preview is 0, label_9 is 9, label_11 is 10
    // and label_14 is 13. showIndentText relies on this numbering.
    for (WordLabel* label : candidates + phrases) {
        connect(label, &WordLabel::label_clicked, region, &ImeHWRegionLabel::HWOperator);
        connect(label, &WordLabel::label_mouse_move, this, &HWWidget::on_LabelMouseMove);
        label->installEventFilter(this);
        label->setIndex(index++);
    }
    // The preview is no choice of its own, so entering or leaving it must not stop or start the
    // hover timer.
    ui->label->removeEventFilter(this);

    // Gives the pointer 100 ms to cross the gap between two labels: Leave starts the timer and the
    // next Enter stops it, so the preview does not flicker back to the first candidate.
    hoverTimer.setInterval(100);
    hoverTimer.setSingleShot(true);
    connect(&hoverTimer, &QTimer::timeout, this, &HWWidget::hoverTimeout);
    // Comes last because painting needs the buttons, the bar and both label lists.
    upateWindowTheme();
}

HWWidget::~HWWidget() { delete ui; }

ImeHWRegionLabel* HWWidget::canvas() const { return ui->HWRegion_1; }

void HWWidget::reload() { ui->HWRegion_1->fresh(); }

void HWWidget::clear() {
    for (WordLabel* label : candidates + phrases) label->clear();
    ui->label_pinyin->clear();
    pinyin.clear();
    if (!ui->label_1->isEnabled()) ui->label_1->setEnabled(true);
}

// Places one word and moves the matching counter on. With associationNum at 1 the word is a
// continuation: firstWord "中" and word "国" give the phrase "中国". Otherwise a single character goes
// to the grid and a longer word to the phrases. Words that are too long or find no free label are
// dropped.
void HWWidget::showWord(const QVariantMap& candidate, int& nextCandidate, int& nextPhrase) {
    const QString word = candidate.value("word").toString();
    if (associationNum == 1) {
        const QString joined = firstWord + word;
        if (nextPhrase < kPhraseLabels && joined.size() <= kLongestPhrase) phrases[nextPhrase++]->setText(joined);
        return;
    }
    if (word.size() == 1) {
        // Entry k belongs to candidates[k + 1], since the preview takes grid place 0. Appending
        // before the limit check keeps the two in step.
        pinyin.append(candidate.value("pinyin").toString().replace('|', ','));
        if (nextCandidate >= kGridLabels) return;
        if (nextCandidate == 0) {
            // The first character fills both the preview and label_1, so the second goes to place
            // 2 and the grid holds nine characters.
            candidates[0]->setText(word);
            candidates[1]->setText(word);
            if (associationNum == 0) firstWord = word;
            nextCandidate = 2;
        } else {
            candidates[nextCandidate++]->setText(word);
        }
        return;
    }
    if (nextPhrase < kPhraseLabels && word.size() <= kLongestPhrase) phrases[nextPhrase++]->setText(word);
}

void HWWidget::displayWords(QVariantList words) {
    QWriteLocker lock(&resultLock);
    // Association results are added to the characters already shown, so they must not clear the
    // page. Their phrases start again at label_11.
    if (associationNum != 1) clear();
    int nextPhrase = 0, nextCandidate = 0;
    for (const QVariant& element : words)
        if (element.type() == QVariant::Map) showWord(element.toMap(), nextCandidate, nextPhrase);
    if (hoverIndex_ == 1 && associationNum == 1)
        ui->label_1->setEnabled(false);
    else if (!ui->label_1->isEnabled())
        ui->label_1->setEnabled(true);
    // Refreshes the preview for the label last pointed at, whose text may just have changed.
    showIndentText(hoverIndex_);
    // Only a plain result asks for associations; an association result asking again would start an
    // endless chain.
    if (associationNum == 0) emit triggerHWOperator("association", firstWord);
}

// Maps a label index to its text: 3 shows candidates[3] with pinyin[2], and 12 shows phrases[2]
// with the pinyin emptied. Index 0 leaves the pinyin as it is.
void HWWidget::showIndentText(const int& i) {
    if (i < kGridLabels) {
        showText(ui->label, candidates[i]->text(), kPreviewPoints);
        if (i >= 1 && i <= pinyin.size()) showText(ui->label_pinyin, pinyin[i - 1], kPinyinPoints);
    } else if (i < kGridLabels + kPhraseLabels) {
        showText(ui->label, phrases[i - kGridLabels]->text(), kPreviewPoints);
        showText(ui->label_pinyin, QString(), kPinyinPoints);
    }
}

void HWWidget::showText(QObject* object, const QString& text, const int& pointSize) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label) return;
    QFont font = label->font();
    font.setPointSize(pointSize);
    if (!text.isEmpty()) {
        const int w = QFontMetrics(font).horizontalAdvance(text);
        // Scales the size down in proportion, keeping 10 pixels free: text 180 wide at 60 points
        // in a label 100 wide gets 90 * 60 / 180 = 30 points.
        if (label->width() < w) font.setPointSize((label->width() - 10) * pointSize / w);
    }
    label->setText(text);
    label->setFont(font);
}

// Just watches the pointer; the event still goes on to the label.
bool HWWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        hoverTimer.stop();
        if (!ui->label_1->isEnabled()) ui->label_1->setEnabled(true);
    } else if (event->type() == QEvent::Leave) {
        hoverTimer.start();
    }
    return QWidget::eventFilter(watched, event);
}

void HWWidget::on_LabelMouseMove(int indent) {
    hoverIndex_ = indent;
    QReadLocker lock(&resultLock);
    showIndentText(indent);
}

// Runs when the pointer has been off the labels for 100 ms and makes the first candidate current
// again. An empty label_1 stays enabled.
void HWWidget::hoverTimeout() {
    showIndentText(1);
    hoverIndex_ = 1;
    if (!ui->label_1->text().isEmpty()) ui->label_1->setEnabled(false);
}

// Counts association rounds: true, true, false gives 1, 2, 0.
void HWWidget::on_WordAssociation(bool flag) { associationNum = flag ? associationNum + 1 : 0; }

QString HWWidget::firstCandidateText() const { return ui->label_1->text(); }

// Also resets the hover index, so the next result previews its first candidate and not the place
// last pointed at.
void HWWidget::grpcErrorHanle(int) {
    clear();
    hoverIndex_ = 1;
}

void HWWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buttons are placed by hand along the canvas's bottom edge: with a height of 200 they sit
    // at y 175, side by side from x 0 to 270.
    const int h = ui->HWRegion_1->height();
    drawBackButton->setGeometry(0, h - 25, 90, 25);
    overWriteButton->setGeometry(90, h - 25, 90, 25);
    firstScreenButton->setGeometry(180, h - 25, 90, 25);
    paintSpicificSymbols();
}

void HWWidget::upateWindowTheme() {
    if (wtk::ThemeManager::instance()->themeType() == wtk::LightType)
        paintLightTheme();
    else
        paintBlackTheme();
}

void HWWidget::paintLightTheme() { paintTheme(true); }

void HWWidget::paintBlackTheme() { paintTheme(false); }

void HWWidget::paintTheme(bool light) {
    setStateIcons(drawBackButton, "tuiyibi", !light);
    setStateIcons(firstScreenButton, "shanpin", !light);
    setStateIcons(overWriteButton, "chongxie", !light);
    drawBackButton->setStyleSheet(actionButtonSheet(light, 5, QString()));
    overWriteButton->setStyleSheet(actionButtonSheet(light, 8, QString()));
    firstScreenButton->setStyleSheet(actionButtonSheet(light, 8, "border-top-right-radius:5px;"));
    bar->paintTheme(light, false);
    // The border to look for is the other theme's; if the sheet already has the wanted one,
    // replace() changes nothing.
    const QString& from = light ? kDarkBorder : kLightBorder;
    const QString& to = light ? kLightBorder : kDarkBorder;
    const auto lightUp = [light](QLabel* label, QString sheet) {
        // Takes out the rule added by an earlier dark paint, so repeated dark paints do not pile
        // up copies and a light paint gets the plain sheet back.
        sheet.remove(kDarkText);
        label->setStyleSheet(light ? sheet : sheet + kDarkText);
    };
    for (WordLabel* label : candidates + phrases) lightUp(label, label->styleSheet().replace(from, to));
    lightUp(ui->label_pinyin, ui->label_pinyin->styleSheet());
}
