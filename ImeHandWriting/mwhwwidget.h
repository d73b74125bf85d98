// The line-writing page of the handwriting pad: a large canvas (7000 × 5000,
// never scrolled) with one row of up to forty candidates above it, the three
// action buttons standing upright along the right edge, and the same
// function-style bar and symbol panel as the single-character page. No
// preview, pinyin, phrases or automatic association.
#pragma once

#include <QVariant>
#include <QVector>

#include "handwritingpage.h"

class CustomeButton;
class ImeHWRegionLabel;
class WordLabel;

namespace Ui {
class MWHWWidget;
}

class MWHWWidget : public HandwritingPage {
    Q_OBJECT

public:
    static constexpr int kCandidateLabels = 40;

    explicit MWHWWidget(QWidget* parent = nullptr);
    ~MWHWWidget() override;

    // Repaints the canvas and takes up changed pen-lift settings.
    void reload();
    void upateWindowTheme();
    void clear() override;
    void paintLightTheme();
    void paintBlackTheme();

    ImeHWRegionLabel* canvas() const;

private slots:
    void display_words(QVariantList words);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString firstCandidateText() const override;

private:
    void paintTheme(bool light);

    Ui::MWHWWidget* ui;
    CustomeButton* drawBackButton;
    CustomeButton* firstScreenButton;
    CustomeButton* overWriteButton;
    QVector<WordLabel*> candidates;
};
