// The single-character page of the handwriting pad: the writing canvas, a
// large preview of the current candidate with its pinyin, a 3 × 3 grid of
// single characters (the first is the one a double click commits), four
// phrase labels, three action buttons over the canvas's bottom edge and the
// function-style bar with its symbol panel.
//
// After every fresh recognition result the page asks the canvas for the
// words associated with the first candidate; the answer fills the phrase
// labels with the first candidate joined to each associated word (at most
// three characters). The association count tells what a result list answers:
// 0 a recognition, 1 that automatic association, 2 or more an association
// after a commit (shown like a fresh result).
#pragma once

#include <QReadWriteLock>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include "handwritingpage.h"

class ImeHWRegionLabel;
class WordLabel;
class XPushButton;

namespace Ui {
class HWWidget;
}

class HWWidget : public HandwritingPage {
    Q_OBJECT

public:
    explicit HWWidget(QWidget* parent = nullptr);
    ~HWWidget() override;

    // Takes up changed pen-lift settings.
    void reload();
    void upateWindowTheme();
    void clear() override;
    void paintLightTheme();
    void paintBlackTheme();
    // Shows candidate label i (0-9) or phrase label i (10-13) in the preview.
    void showIndentText(const int& i);
    // Sets `text` on the label, shrinking the point size so it fits with
    // 10 pixels to spare.
    void showText(QObject* label, const QString& text, const int& pointSize);

    ImeHWRegionLabel* canvas() const;
    const QVector<QString>& pinyinList() const { return pinyin; }
    int associationCount() const { return associationNum; }
    QString firstCandidate() const { return firstWord; }
    int hoverIndex() const { return hoverIndex_; }

private slots:
    void displayWords(QVariantList words);
    void grpcErrorHanle(int rc) override;
    void on_LabelMouseMove(int indent);
    void on_WordAssociation(bool flag);
    void hoverTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString firstCandidateText() const override;

private:
    void showWord(const QVariantMap& candidate, int& nextCandidate, int& nextPhrase);
    void paintTheme(bool light);

    Ui::HWWidget* ui;
    QVector<WordLabel*> candidates;  // the preview, then label_1 to label_9
    QVector<WordLabel*> phrases;     // label_11 to label_14
    XPushButton* drawBackButton;
    XPushButton* firstScreenButton;
    XPushButton* overWriteButton;
    QVector<QString> pinyin;
    int associationNum = 0;
    QString firstWord;
    QReadWriteLock resultLock;
    QTimer hoverTimer;
    int hoverIndex_ = 1;
};
