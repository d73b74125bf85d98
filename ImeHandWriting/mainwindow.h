// The handwriting pad's window: a frameless, always-on-top window with two
// tabs, the single-character page and the line page, a settings button that
// opens the pen settings dialog, and a close button. It is moved by dragging
// any free spot; on the line page its edges also resize it, and that page
// keeps its size while the single-character page is shown.
#pragma once

#include <QPoint>
#include <QSize>

#include "dialog.h"
#include "wtk/main_window.h"
#include "wtk/window_drag.h"

class HWWidget;
class MWHWWidget;
class QStackedLayout;
class TableStyleLabel;

namespace Ui {
class MainWindow;
}

class MainWindow : public wtk::MainWindow {
    Q_OBJECT

public:
    // Edge codes of the resize hit test.
    enum Edge { Top = 0, Bottom, Left, Right, TopLeft, BottomLeft, BottomRight, TopRight, NoEdge };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // "dark" for the dark look, anything else the light one.
    void paintTheme(QString theme);

    int currentPage() const { return currentTab; }
    int currentEdge() const { return edge; }
    HWWidget* singleCharacterPage() const { return singlePage; }
    MWHWWidget* linePage() const { return multiPage; }
    handwriting::Dialog& penSettings() { return penDialog; }

    // The edge band under a global position (a band is 3 pixels wide), with
    // its cursor shape.
    static Edge edgeAt(const QRect& frame, const QPoint& global, Qt::CursorShape* cursor);
    // The window's frame after dragging `edge` to the global position.
    static QRect resizedFrame(const QRect& frame, Edge edge, const QPoint& global, const QSize& minimum);

private slots:
    void on_HWSetting_clicked();
    void on_SymbolCancel_clicked();
    void on_SymbolMini_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initalizeEventFilter();
    void initalizeLayout();
    void setMenuStyle(const int& index, const bool& plain);
    void region(const QPoint& global);
    void clearLayout();
    TableStyleLabel* tabLabel(int index) const;

    Ui::MainWindow* ui;
    int currentTab = 0;
    wtk::WindowDrag drag;
    QStackedLayout* pageStack = nullptr;
    HWWidget* singlePage = nullptr;
    MWHWWidget* multiPage = nullptr;
    QSize restoreSize;
    QSize lineSize;  // the line tab's size when it was last left
    int edge = NoEdge;
    handwriting::Dialog penDialog;
};
