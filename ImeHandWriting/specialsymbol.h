// The symbol panel of the handwriting pad's pages: a grid of small buttons
// built from one of the pad's tables, either symbols (text buttons) or the
// seven editing keys (icon buttons). A click emits the symbol's text, or the
// editing key's name ("fake_left" ... "fake_enter"), through
// triggerTableSymbolPress. The page empties the panel with clearLayout()
// before each addControls() and places it afterwards.
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QSignalMapper;

class SpecialSymbol : public QWidget {
    Q_OBJECT

public:
    explicit SpecialSymbol(QWidget* parent = nullptr);
    ~SpecialSymbol() override;

    // Builds the grid: each cell w × h at most in the panel's own geometry
    // (w × columns of the first row, h × rows). textMode false: the cells are
    // icon paths of editing keys.
    void addControls(int w, int h, const QVector<QVector<QString> >& table, bool textMode);
    void clearLayout();
    // Recolours every button's cells and editing-key pictures for the light
    // (true) or dark theme.
    void updateThemeEvent(bool light);

    // The cell style of a button at (row, column) of a table of `rows` rows
    // whose row has `columns` cells.
    static QString cellStyle(bool light, int row, int column, int rows, int columns);

signals:
    void triggerTableSymbolPress(QString symbols);

public slots:
    void on_TalbeSymbol_Press(QString symbols);
    void on_functionSymbol_Press(int id);

private:
    QSignalMapper* mapper;
    QGridLayout* grid = nullptr;
    QButtonGroup* keyGroup = nullptr;
    int nextKeyId = 0;
};
