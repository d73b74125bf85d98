// The canvas's strokes, gestures, operations and painting. Its side of the
// companion link is in imehwregionlabel_exchange.cpp.
#include "imehwregionlabel.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "penstyle.h"
#include "wtk/theme.h"

namespace {
const int kClickWindowMs = 450;
const int kStrokeEndMs = 200;
const int kGridStep = 20;
// How long a double click waits for the candidates of strokes it had
// recognised; without an answer by then it commits nothing.
const int kAnswerWaitMs = 2000;
}  // namespace

ImeHWRegionLabel::ImeHWRegionLabel(QWidget* parent) : wtk::ThemedLabel(parent) {
    penStyle = PenStyle::instance();
    penStyle->getOnScreenEnable(penLiftSeconds, penLiftEnabled);
    penDown = false;

    clickTimer.setInterval(kClickWindowMs);
    clickTimer.setSingleShot(true);
    connect(&clickTimer, &QTimer::timeout, this, &ImeHWRegionLabel::onClickTimeout);
    penLiftTimer.setSingleShot(true);
    penLiftTimer.setInterval(penLiftSeconds * 1000);
    connect(&penLiftTimer, &QTimer::timeout, this, &ImeHWRegionLabel::onPenLiftTimeout);
    strokeEndTimer.setInterval(kStrokeEndMs);
    strokeEndTimer.setSingleShot(true);
    connect(&strokeEndTimer, &QTimer::timeout, this, &ImeHWRegionLabel::invokeEngine);
    answerWaitTimer.setInterval(kAnswerWaitMs);
    answerWaitTimer.setSingleShot(true);
    connect(&answerWaitTimer, &QTimer::timeout, this, &ImeHWRegionLabel::giveUpWaitingForAnswer);
    // Queued: emitted on the link's thread after the candidate signal, so
    // the page shows the fresh candidates before a waiting commit takes one.
    connect(this, &ImeHWRegionLabel::recognitionAnswered, this, &ImeHWRegionLabel::onRecognitionAnswered,
            Qt::QueuedConnection);
    connect(this, &ImeHWRegionLabel::commitAnswered, this, &ImeHWRegionLabel::onCommitAnswered,
            Qt::QueuedConnection);

    startLink();
    setMouseTracking(true);
    fullRecognition = true;

    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    connect(theme, &wtk::ThemeManager::themeTypeChanged, this,
            [this](wtk::ThemeType type) { paintTheme(type == wtk::DarkType ? "dark" : "light"); });
    paintTheme(theme->themeType() == wtk::DarkType ? "dark" : "light");
}

ImeHWRegionLabel::~ImeHWRegionLabel() {
    // After this no answer reaches the canvas (a call in progress is waited
    // for), so the link never calls into a destroyed object.
    if (link) link->removeNotify(this);
}

void ImeHWRegionLabel::setBackgroundStyle(int style) {
    backgroundStyle = style;
    if (style != 1) return;
    upperShade = new wtk::ThemedLabel(this);
    lowerShade = new wtk::ThemedLabel(this);
    for (wtk::ThemedLabel* shade : {upperShade, lowerShade}) {
        shade->setStyleSheet("QLabel{background:rgba(100,100,100,10%)}");
        shade->hide();
    }
}

void ImeHWRegionLabel::fresh() {
    penStyle->getOnScreenEnable(penLiftSeconds, penLiftEnabled);
    penLiftTimer.setInterval(penLiftSeconds * 1000);
}

void ImeHWRegionLabel::paintTheme(QString theme) {
    if (theme == QLatin1String("light"))
        setStyleSheet("QLabel{border: 1px solid #D6D6D6;color: #999999;border-left:none;}");
    else
        setStyleSheet("QLabel{border: 1px solid #797c83 60%;border-left:none;}");
}

QTimer& ImeHWRegionLabel::timer(TimerKind kind) {
    switch (kind) {
    case ClickTimer: return clickTimer;
    case StrokeEndTimer: return strokeEndTimer;
    case AnswerWaitTimer: return answerWaitTimer;
    case PenLiftTimer: break;
    }
    return penLiftTimer;
}

bool ImeHWRegionLabel::shadesShown() const { return upperShade && !upperShade->isHidden(); }

QPoint ImeHWRegionLabel::canvasPoint(const QMouseEvent* event) const {
    const QPoint at = mapFromGlobal(event->globalPos());
    return QPoint(std::max(0, at.x()), std::max(0, at.y()));
}

void ImeHWRegionLabel::addPoint(const QPoint& at, bool end) {
    points.append(ImeMousePointPtr(new ImeMousePoint{at.x(), at.y(), end}));
    newPoints.append(ImeMousePointPtr(new ImeMousePoint{at.x(), at.y(), end}));
}

void ImeHWRegionLabel::trimLastStroke() {
    if (points.isEmpty()) return;
    for (int i = points.size() - 2; i >= 0; --i) {
        if (points[i]->end) {
            points.resize(i + 1);
            return;
        }
    }
    points.clear();
}

void ImeHWRegionLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    penDown = true;
    addPoint(canvasPoint(event), false);
    if (clickCount == 0) clickTimer.start();
    ++clickCount;
    if (penLiftEnabled && penLiftTimer.isActive()) penLiftTimer.stop();
    // The strokes stay unrecognised for now: a stroke that follows restarts
    // the timer, a click recognises them after its removal, a double click
    // before it commits.
    if (strokeEndTimer.isActive()) {
        strokeEndTimer.stop();
        strokesPending = true;
    }
}

void ImeHWRegionLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!penDown) return;
    clickTimer.stop();
    clickCount = 0;
    moved = true;
    addPoint(canvasPoint(event), false);
    update();
}

void ImeHWRegionLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !penDown) return;
    const QPoint at = canvasPoint(event);
    points.append(ImeMousePointPtr(new ImeMousePoint{at.x(), at.y(), true}));
    bool doubleClick = false;
    if (moved) {
        newPoints.append(ImeMousePointPtr(new ImeMousePoint{at.x(), at.y(), true}));
        strokeEndTimer.start();
        strokesPending = false;
    } else {
        trimLastStroke();  // the click's own press and release
        newPoints.clear();
        if (clickCount == 2) {
            doubleClick = true;
            clickCount = 0;
            clickTimer.stop();
            qDebug() << "double click, on screen";
            commitFirstCandidate();
        }
    }
    // A click within the click window takes a stroke back (or, doubled,
    // commits): what is left waits for the next stroke. A press held longer
    // took nothing back, so the wait goes on.
    const bool takesBack = !moved && clickCount == 1;
    if (!doubleClick && !takesBack && penLiftEnabled) penLiftTimer.start();
    penDown = false;
    moved = false;
    update();
}

void ImeHWRegionLabel::onClickTimeout() {
    clickCount = 0;
    if (!penDown) cancelCommitFirst();  // a click took the stroke back
    trimLastStroke();
    update();
    fullRecognition = true;
    invokeEngine();
    qDebug() << "left click, drawback";
}

void ImeHWRegionLabel::commitFirstCandidate() {
    // The candidates shown belong to fewer strokes than written: the first
    // one is taken once the recognition of all of them is answered.
    if (strokesPending) invokeEngine();
    if (recognitionsInFlight > 0) {
        commitWhenAnswered = true;
        answerWaitTimer.start();
        qDebug() << "on screen once recognised";
        return;
    }
    emit triggerMouseDbKeydown();
}

void ImeHWRegionLabel::onRecognitionAnswered() {
    if (recognitionsInFlight > 0) --recognitionsInFlight;
    if (recognitionsInFlight > 0 || !commitWhenAnswered) return;
    commitWhenAnswered = false;
    answerWaitTimer.stop();
    emit triggerMouseDbKeydown();
}

void ImeHWRegionLabel::giveUpWaitingForAnswer() {
    // Requests the module dropped are never answered; they must not hold up
    // the next double click too.
    recognitionsInFlight = 0;
    if (!commitWhenAnswered) return;
    commitWhenAnswered = false;
    qWarning() << "ImeHWRegionLabel | no recognition answer: double click not committed";
}

void ImeHWRegionLabel::cancelCommitFirst() {
    penLiftTimer.stop();
    commitWhenAnswered = false;
    answerWaitTimer.stop();
}

void ImeHWRegionLabel::onCommitAnswered(const QString& text, bool typed) {
    if (text != followUpsOf) return;
    followUpsOf.clear();
    if (typed) association(text);
}

void ImeHWRegionLabel::cancelPendingRecognition() {
    strokeEndTimer.stop();
    clickTimer.stop();
    clickCount = 0;
    strokesPending = false;
    cancelCommitFirst();
}

void ImeHWRegionLabel::onPenLiftTimeout() {
    qDebug() << "pen_lifting timeout, ready onscreen";
    commitFirstCandidate();
}

void ImeHWRegionLabel::HWOperator(QString key, QString text) {
    if (key == QLatin1String("drawback")) {
        cancelCommitFirst();
        trimLastStroke();
        fullRecognition = true;
        invokeEngine();
    } else if (key == QLatin1String("overwrite")) {
        cancelPendingRecognition();  // nothing is left to recognise
        followUpsOf.clear();
        points.clear();
        fullRecognition = true;
        setHighLight(false);
    } else if (key == QLatin1String("fristscreen")) {
        cancelPendingRecognition();  // the strokes go with the commit
        notifyOnScreen(text);
        points.clear();
        setHighLight(false);
        fullRecognition = true;
        // What follows the word is asked for once it is typed; until then no
        // other word's follow-ups.
        if (!text.isEmpty()) {
            followUpsOf = text;
            associationRound = true;
        }
    } else if (key == QLatin1String("symbolscreen")) {
        notifyOnScreen(text);
    } else if (key == QLatin1String("association")) {
        if (!associationRound) association(text);
        return;
    }
    update();
}

void ImeHWRegionLabel::setHighLight(bool on) {
    if (backgroundStyle != 1 || !upperShade) return;
    if (!on) {
        upperShade->hide();
        lowerShade->hide();
        return;
    }
    if (!upperShade->isHidden()) return;
    upperShade->show();
    lowerShade->show();
    bool any = false;
    for (const ImeMousePointPtr& p : points) {
        bandTop = any ? std::min(bandTop, p->y) : p->y;
        bandBottom = any ? std::max(bandBottom, p->y) : p->y;
        any = true;
    }
    if (!any) bandTop = bandBottom = 0;
    bandTop = int(bandTop - 0.15 * (bandBottom - bandTop));
    bandBottom = int(bandBottom + 0.15 * (bandBottom - bandTop));
    const int w = width(), h = height();
    upperShade->setGeometry(QRect(QPoint(0, 0), QPoint(w - 1, bandTop - 1)));
    lowerShade->setGeometry(QRect(QPoint(0, bandBottom), QPoint(w - 1, bandBottom + h - 1)));
}

bool ImeHWRegionLabel::darkCanvas() { return wtk::ThemeManager::instance()->themeType() == wtk::DarkType; }

QColor ImeHWRegionLabel::inkColour() const { return penStyle->getPenRealColor(darkCanvas()); }

// The light canvas's hint was a grey of 2:1 on white; it stays lighter than
// the writing but reads at 3:1.
QColor ImeHWRegionLabel::hintColour() { return darkCanvas() ? QColor(180, 180, 180) : QColor(0x85, 0x85, 0x85); }

void ImeHWRegionLabel::paintGrid(QPainter& painter) {
    const bool light = wtk::ThemeManager::instance()->themeType() == wtk::LightType;
    painter.setPen(QPen(light ? QColor(214, 214, 214, 255) : QColor(50, 50, 50, 153)));
    const int w = width(), h = height();
    if (backgroundStyle != 0) {
        for (int i = 1; i < w / kGridStep; ++i) painter.drawLine(kGridStep * i, 0, kGridStep * i, h);
        for (int i = 0; i < h / kGridStep; ++i) painter.drawLine(0, kGridStep * i, w, kGridStep * i);
    } else {
        painter.drawLine(0, 0, w, h);
        painter.drawLine(0, h, w, 0);
        painter.drawLine(w / 2, 0, w / 2, h);
        painter.drawLine(0, h / 2, w, h / 2);
    }
    painter.setPen(hintColour());
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 200, 200), QString::fromUtf8("双击输入框：上屏首选\n单击输入框：后退一笔"));
}

void ImeHWRegionLabel::paintStrokes(QPainter& painter) {
    QPen pen;
    pen.setColor(inkColour());
    pen.setWidth(penStyle->getPenRealWidth());
    painter.setPen(pen);
    // A stroke's release point and the jump to the next stroke are not drawn.
    for (int i = 1; i < points.size();) {
        if (points[i]->end) {
            i += 2;
            continue;
        }
        painter.drawLine(points[i - 1]->x, points[i - 1]->y, points[i]->x, points[i]->y);
        ++i;
    }
}

void ImeHWRegionLabel::paintEvent(QPaintEvent* event) {
    wtk::ThemedLabel::paintEvent(event);
    QPainter painter(this);
    painter.save();
    paintGrid(painter);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    penStyle->getOnScreenEnable(penLiftSeconds, penLiftEnabled);
    paintStrokes(painter);
    emit triggerHWRegionBtnStatus(!points.isEmpty());
}
