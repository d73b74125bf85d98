/*
 * Turns button clicks, symbol presses and canvas double clicks into one signal, triggerHWOperator,
 * whose key names the operation and whose text carries its argument. The canvas answers with its
 * own signals, which enable the buttons or empty the candidates. Symbol panel work is passed on to
 * the bar. A page must call setUpShared before anything that uses the parts, the panel or the bar.
 */
#include "handwritingpage.h"

#include <QAbstractButton>
#include <QPushButton>

#include "hw_symbol_tables.h"
#include "imehwregionlabel.h"
#include "not_typed_notice.h"
#include "specialsymbol.h"
#include "symbolpanelbar.h"
#include "wtk/theme.h"
#include "xpushbutton.h"

HandwritingPage::HandwritingPage(QWidget* parent) : QWidget(parent) {}

void HandwritingPage::setUpShared(const Parts& shared) {
    parts = shared;
    connect(parts.drawBack, &QAbstractButton::clicked, this, &HandwritingPage::DrawBackBtn_clicked);
    connect(parts.firstScreen, &QAbstractButton::clicked, this, &HandwritingPage::FristScreenBtn_clicked);
    connect(parts.overWrite, &QAbstractButton::clicked, this, &HandwritingPage::OverWriteBtn_clicked);
    // Both start disabled to agree with buttonStatus, which is false at first. hwRegionBtn_status
    // skips a report equal to that value, so a first report of false would not disable them.
    parts.drawBack->setEnabled(false);
    parts.overWrite->setEnabled(false);

    ImeHWRegionLabel* canvas = parts.canvas;
    connect(this, &HandwritingPage::triggerHWOperator, canvas, &ImeHWRegionLabel::HWOperator);
    connect(canvas, &ImeHWRegionLabel::triggerHWRegionBtnStatus, this, &HandwritingPage::hwRegionBtn_status);
    connect(canvas, &ImeHWRegionLabel::triggerMouseDbKeydown, this, &HandwritingPage::FristScreenBtn_clicked);
    connect(canvas, &ImeHWRegionLabel::grpc_response, this, &HandwritingPage::grpcErrorHanle);
    connect(canvas, &ImeHWRegionLabel::commitNotTyped, this,
            [this](QString text) { showNotTypedNotice(window(), text); });

    for (int id = 0; id < 4; ++id) functionButtons.addButton(parts.styleButtons[id], id);
    functionButtons.setExclusive(false);
    connect(&functionButtons, SIGNAL(buttonClicked(int)), this, SLOT(FuncStyleChanged(int)));

    // The bar takes the panel and the button group, so both have to be ready before it is built.
    panel = new SpecialSymbol(this);
    bar = new SymbolPanelBar(panel, parts.expand, parts.collapse, &functionButtons, this);
    connect(panel, &SpecialSymbol::triggerTableSymbolPress, this, &HandwritingPage::hw_symbols_clicked);
    connect(parts.expand, &QPushButton::clicked, this, &HandwritingPage::pushButton_clicked);
    connect(parts.collapse, &QPushButton::clicked, this, &HandwritingPage::pushButton_clicked);
    const bool light = wtk::ThemeManager::instance()->themeType() == wtk::LightType;
    panel->addControls(200, 10, light ? mini_gongneng : mini_gongneng_dark, false);
    // The editing-key table is one row padded to ten cells, so this passes 10 columns and 1 row.
    setSpecificalPos(mini_gongneng.first().size(), mini_gongneng.size());
    parts.collapse->hide();
}

// Calls the page's own clear() first, then tells the canvas to start over; clear() by itself
// leaves the strokes alone.
void HandwritingPage::clean() {
    clear();
    emit triggerHWOperator("overwrite", "");
}

void HandwritingPage::DrawBackBtn_clicked() { emit triggerHWOperator("drawback", ""); }

void HandwritingPage::OverWriteBtn_clicked() { clean(); }

void HandwritingPage::FristScreenBtn_clicked() { emit triggerHWOperator("fristscreen", firstCandidateText()); }

void HandwritingPage::hw_symbols_clicked(QString symbol) { emit triggerHWOperator("symbolscreen", symbol); }

void HandwritingPage::hwRegionBtn_status(bool status) {
    if (status == buttonStatus) return;
    buttonStatus = status;
    setHWRegionBtnStatus(status);
}

void HandwritingPage::setHWRegionBtnStatus(bool status) {
    parts.drawBack->setEnabled(status);
    parts.overWrite->setEnabled(status);
}

// Virtual, so the connection made in setUpShared runs a page's override where there is one. The
// error code itself is not used.
void HandwritingPage::grpcErrorHanle(int) { clear(); }

void HandwritingPage::paintSpicificSymbols() { bar->paintSpicificSymbols(); }

void HandwritingPage::setSpecificalPos(int columns, int rows) { bar->setSpecificalPos(columns, rows); }

// Both buttons share this slot and sender() tells them apart. It is null in a plain call, which
// would therefore count as a collapse.
void HandwritingPage::pushButton_clicked() { bar->expandClicked(sender() == parts.expand); }

void HandwritingPage::FuncStyleChanged(int val) { bar->FuncStyleChanged(val); }
