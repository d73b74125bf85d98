// The writing canvas of the handwriting pad. It captures mouse strokes and
// draws them over a grid, turns clicks and timings into gestures, and
// carries out the pages' operations (HWOperator). It is also the pad's side
// of the companion link: it sends the strokes for recognition ("process"),
// commits and word-association requests under "wenloraSpecificHwr", and turns
// the module's answers into signals.
//
// Gestures (left button only):
//   a stroke         recognised 200 ms after its release; strokes written
//                    within that time go together
//   a click          removes the last stroke; the rest is recognised again
//                    450 ms after the press
//   a double click   triggerMouseDbKeydown(): commit the first candidate;
//                    strokes not yet recognised (or whose answer is still
//                    on its way) are recognised first and the commit waits
//                    for that answer, so it never takes a stale candidate
//   pen-lift on      the same as a double click, the set delay after a
//                    stroke; taking a stroke back (a click, "drawback")
//                    cancels it until the next stroke
//
// What may follow a committed word ("wordAssociation") is asked for once
// the module confirms that it typed the word; text it did not type has no
// follow-ups.
//
// Coordinates are clamped at the canvas's left and top edges: the points
// document ends a stroke with (-1, -1), which no captured point may equal.
//
// Recognition manner: "4096" on the single-character canvas (background
// style 0), "8193" on the line canvas (style 1). A line of more than 300
// points is recognised incrementally: one request with the writing area and
// every point, then only the points captured since.
//
// Threads: everything but the observer operations runs on the GUI thread.
// onNotify/onResponse run on the link's result thread; they read only the
// background style and the answer and emit signals, which reach the pages
// queued. Each canvas removes itself from the link when destroyed.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <atomic>

#include "ImeGrpcClientMgrI.h"
#include "wtk/themed_label.h"

class PenStyle;
class QMouseEvent;

struct ImeMousePoint {
    int x;
    int y;
    bool end;  // the release position that ends a stroke
};
typedef QSharedPointer<ImeMousePoint> ImeMousePointPtr;

class ImeHWRegionLabel : public wtk::ThemedLabel, public GrpcClient::GrpcClientNotify {
    Q_OBJECT

public:
    static const char* const kClientName;
    static const char* const kSingleManner;  // "4096"
    static const char* const kLineManner;    // "8193"
    // More points than this on the line canvas: incremental recognition.
    static constexpr int kOnlineThreshold = 300;

    explicit ImeHWRegionLabel(QWidget* parent = nullptr);
    ~ImeHWRegionLabel() override;

    // 0 single-character canvas, 1 line canvas (with the writing band).
    // Set once by the page, before anything is sent.
    void setBackgroundStyle(int style);
    int getBackgroundStyle() const { return backgroundStyle; }
    // Re-reads the pen-lift settings.
    void fresh();
    void paintTheme(QString theme);
    // Shades the canvas outside the writing band (line canvas only).
    void setHighLight(bool on);

    // Recognition exchange.
    void invokeEngine();
    void invokeOfflineEngine();
    void invokeOnlineEngine();
    void association(QString text);
    void notifyOnScreen(QString text);

    // Observer of the link.
    void onNotify(ImeParamsBody& body) override;
    void onResponse(ImeParamsBody& body) override;
    void onConnect(std::string clientname) override;
    void onDisConnect(std::string clientname) override;

    // The recognition manner of this canvas.
    QString recognitionManner() const;
    // What the pen draws in, and the hint, on the canvas of the theme.
    QColor inkColour() const;
    static QColor hintColour();

    // State for tests and the pages.
    const QVector<ImeMousePointPtr>& writtenPoints() const { return points; }
    int writingBandTop() const { return bandTop; }
    int writingBandBottom() const { return bandBottom; }
    bool shadesShown() const;
    enum TimerKind { ClickTimer, StrokeEndTimer, PenLiftTimer, AnswerWaitTimer };
    // The gesture timers, so tests can fire them without waiting.
    QTimer& timer(TimerKind kind);

    // The "process" points text of `points`: the points in order, each
    // stroke's end followed by the separator (-1, -1).
    static QString pointsText(const QVector<ImeMousePointPtr>& points);
    // What an answer's data holds: the "results" array, a JSON document that
    // is no object (dropped silently), or anything else (logged).
    enum class AnswerShape { Results, NoObject, Malformed };
    static AnswerShape parseResults(const std::string& data, QVariantList& results);

signals:
    void triggerHWRegionBtnStatus(bool status);
    void triggerMouseDbKeydown();
    void single_word_callback(QList<QVariant>);
    void multi_word_callback(QList<QVariant>);
    void grpc_response(int);
    void triggerAssociation(bool);
    // The module (or the link) answered that a commit was not typed: the
    // field the user meant had lost the focus, or no module ran in time.
    void commitNotTyped(QString text);
    // Link thread: the module's answer to a commit, typed or not; queued to
    // the GUI thread.
    void commitAnswered(QString text, bool typed);
    // Link thread: an answer (or error answer) to one of this canvas's
    // "process" requests; queued to the GUI thread, after the candidates.
    void recognitionAnswered();

public slots:
    void HWOperator(QString key, QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The event's position in canvas coordinates, clamped at 0.
    QPoint canvasPoint(const QMouseEvent* event) const;
    void addPoint(const QPoint& at, bool end);
    // Double click and pen lift: triggerMouseDbKeydown() now, or once the
    // strokes not yet recognised are.
    void commitFirstCandidate();
    void trimLastStroke();
    void onClickTimeout();
    void onPenLiftTimeout();
    void onRecognitionAnswered();
    void onCommitAnswered(const QString& text, bool typed);
    // Stops the pen-lift commit and any commit waiting for an answer.
    void cancelCommitFirst();
    void giveUpWaitingForAnswer();
    // Stops the gesture timers that would recognise or trim the strokes.
    void cancelPendingRecognition();
    void startLink();
    void send(const char* command, ImeGrpcParam params, const QString& payload);
    static bool darkCanvas();
    void paintGrid(QPainter& painter);
    void paintStrokes(QPainter& painter);

    QVector<ImeMousePointPtr> points;
    QVector<ImeMousePointPtr> newPoints;
    bool penDown = false;
    bool moved = false;
    QTimer clickTimer;
    int clickCount = 0;
    std::atomic<int> backgroundStyle{0};
    GrpcClient::ImeGrpcClientMgrI* link = nullptr;
    PenStyle* penStyle = nullptr;
    bool penLiftEnabled = false;
    int penLiftSeconds = 0;
    QTimer penLiftTimer;
    bool associationRound = false;
    QTimer strokeEndTimer;
    bool fullRecognition = true;
    QString followUpsOf;             // committed, its follow-ups asked for once it is typed
    bool strokesPending = false;     // the stroke timer was stopped before it ran out
    int recognitionsInFlight = 0;    // "process" requests sent, not yet answered
    bool commitWhenAnswered = false; // a double click waits for the fresh candidates
    QTimer answerWaitTimer;          // how long it waits
    wtk::ThemedLabel* upperShade = nullptr;
    wtk::ThemedLabel* lowerShade = nullptr;
    int bandTop = 0;
    int bandBottom = 0;
};
