// What the handwriting pad's two pages share: the operations they send their
// canvas (triggerHWOperator, connected to ImeHWRegionLabel::HWOperator), the
// three action buttons (back one stroke, rewrite, commit the first
// candidate), the canvas's notices, and the function-style bar with its
// symbol panel. Each page adds its candidates and its looks.
#pragma once

#include <QButtonGroup>
#include <QString>
#include <QWidget>

class ImeHWRegionLabel;
class QAbstractButton;
class QPushButton;
class SpecialSymbol;
class SymbolPanelBar;
class XPushButton;

class HandwritingPage : public QWidget {
    Q_OBJECT

public:
    explicit HandwritingPage(QWidget* parent = nullptr);

    // Empties the candidates and the canvas (on switching to the page's tab).
    void clean();
    // Empties the candidates.
    virtual void clear() = 0;
    void setSpecificalPos(int columns, int rows);
    void paintSpicificSymbols();
    void setHWRegionBtnStatus(bool status);

    SymbolPanelBar* symbolBar() const { return bar; }

signals:
    void triggerHWOperator(QString key, QString text);

protected slots:
    void DrawBackBtn_clicked();
    void OverWriteBtn_clicked();
    // The button, a double click on the canvas or the pen-lift time-out.
    void FristScreenBtn_clicked();
    void hwRegionBtn_status(bool status);
    void FuncStyleChanged(int val);
    void hw_symbols_clicked(QString symbol);
    void pushButton_clicked();
    virtual void grpcErrorHanle(int rc);

protected:
    struct Parts {
        ImeHWRegionLabel* canvas;
        XPushButton* expand;
        XPushButton* collapse;
        QPushButton* styleButtons[4];  // function keys, punctuation, digits, letters
        QAbstractButton* drawBack;
        QAbstractButton* firstScreen;
        QAbstractButton* overWrite;
    };
    // The parts both pages' forms name alike.
    template <class Form>
    static Parts formParts(Form* ui, ImeHWRegionLabel* canvas, QAbstractButton* drawBack,
                           QAbstractButton* firstScreen, QAbstractButton* overWrite) {
        return Parts{canvas,
                     ui->ZhanKaiBtn,
                     ui->ShouQiBtn,
                     {ui->Ime_function_btn, ui->Ime_biaodian_btn, ui->ime_shuzi_btn, ui->ime_zimu_btn},
                     drawBack,
                     firstScreen,
                     overWrite};
    }
    // Connects the shared parts and builds the symbol panel with the editing
    // keys; called once by each page's constructor.
    void setUpShared(const Parts& parts);
    // The text "commit the first candidate" sends.
    virtual QString firstCandidateText() const = 0;

    Parts parts{};
    SpecialSymbol* panel = nullptr;
    SymbolPanelBar* bar = nullptr;

private:
    bool buttonStatus = false;
    QButtonGroup functionButtons;
};
