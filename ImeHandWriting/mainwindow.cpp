/*
 * Builds the pad's window around two stacked pages and handles tab switching, dragging and edge
 * resizing from raw mouse events. A press on a tab label is caught in eventFilter, which swaps the
 * page and the window size. Hover moves on the line page run region, which stores the edge under
 * the pointer; once a drag is active, mouseMoveEvent reads that stored edge to choose between
 * moving and resizing. Since region runs only on the line page and a tab switch needs NoEdge, the
 * single-character page can be moved but not resized.
 */
#include "mainwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedLayout>

#include "hwwidget.h"
#include "mwhwwidget.h"
#include "state_icons.h"
#include "TableStyleLabel.h"
#include "ui_mainwindow.h"
#include "wtk/theme.h"

namespace {

const int kBand = 2;  // an edge band covers the edge pixel and two more inside

QString themeName(wtk::ThemeType type) { return type == wtk::DarkType ? "dark" : "light"; }

}  // namespace

MainWindow::MainWindow(QWidget* parent) : wtk::MainWindow(parent), ui(new Ui::MainWindow) {
    // Bypassing the window manager leaves the window with no frame and no outside help for moving
    // or resizing, hence the mouse handlers below. It also lets pos() and size() stand for the
    // window's geometry.
    setWindowFlags(windowFlags() | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    ui->setupUi(this);
    currentTab = 0;
    initalizeEventFilter();
    initalizeLayout();
    ui->SymbolMini->hide();
    edge = NoEdge;
    // The size given by the form is what the single-character tab returns to, whatever size the
    // line tab had.
    restoreSize = size();
    ui->label->setStyleSheet("QLabel{font:12pt;}");
    connect(&penDialog, &handwriting::Dialog::planChanged, this, [this] {
        update();
        singlePage->reload();
        multiPage->reload();
    });
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    connect(theme, &wtk::ThemeManager::themeTypeChanged, this,
            [this](wtk::ThemeType type) { paintTheme(themeName(type)); });
    // The signal reports only later changes, so the first look is painted here, once both pages
    // exist.
    paintTheme(themeName(theme->themeType()));
}

MainWindow::~MainWindow() {
    // Must run before the form object goes, because clearLayout reaches widget_left through ui.
    // Deleting ui frees only the struct of pointers, not the widgets.
    clearLayout();
    delete ui;
}

TableStyleLabel* MainWindow::tabLabel(int index) const {
    return index == 0 ? ui->OneWordHWLabel : ui->MoreWordHWLabel;
}

void MainWindow::initalizeEventFilter() {
    for (int i = 0; i < 2; ++i) {
        tabLabel(i)->installEventFilter(this);
        tabLabel(i)->tabIndex = i;
        tabLabel(i)->setCustomStyle(i != 0);
    }
}

void MainWindow::initalizeLayout() {
    // The line page's canvas is built first: it starts the companion link.
    multiPage = new MWHWWidget(ui->centralWidget);
    multiPage->setObjectName("widget_2");
    singlePage = new HWWidget(ui->centralWidget);
    singlePage->setObjectName("widget");
    for (QWidget* page : {static_cast<QWidget*>(singlePage), static_cast<QWidget*>(multiPage)})
        page->setMouseTracking(true);
    pageStack = new QStackedLayout();
    // The order must match the tab numbers, since eventFilter passes currentTab straight to
    // setCurrentIndex: 0 is the single-character page, 1 the line page.
    pageStack->addWidget(singlePage);
    pageStack->addWidget(multiPage);
    ui->horizontalLayout->addLayout(pageStack);
}

void MainWindow::paintTheme(QString theme) {
    ui->widget_left->setStyleSheet(theme == QLatin1String("dark")
                                       ? "QWidget{border: 1px solid #797c83 60%;border-left:none;border-bottom:none;}"
                                       : "QWidget{border: 1px solid #d3d3d3;border-left:none;border-bottom:none;}");
    singlePage->upateWindowTheme();
    multiPage->upateWindowTheme();
    setMenuStyle(currentTab, false);  // the selected tab's blue belongs to the theme
    const bool dark = theme == QLatin1String("dark");
    ui->SymbolCancel->setNormalIcon(dark ? ":/res/close-dark.svg" : ":/res/close.svg");
    ui->SymbolCancel->setHoverIcon(":/res/close-red.svg");
    ui->SymbolCancel->setPressIcon(":/res/close-red.svg");
    setStateIcons(ui->HWSetting, "setting", dark);
}

void MainWindow::on_HWSetting_clicked() { penDialog.show(); }

void MainWindow::on_SymbolCancel_clicked() { QApplication::quit(); }

void MainWindow::on_SymbolMini_clicked() { showMinimized(); }

void MainWindow::setMenuStyle(const int& index, const bool& plain) { tabLabel(index)->setCustomStyle(plain); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<TableStyleLabel*>(watched);
    // A press on the tab already shown, or one made while a resize edge is stored, switches
    // nothing.
    if (label && label->tabIndex != currentTab && event->type() == QEvent::MouseButtonPress && edge == NoEdge) {
        setMenuStyle(currentTab, true);
        setMenuStyle(label->tabIndex, false);
        currentTab = label->tabIndex;
        pageStack->setCurrentIndex(currentTab);
        // Only the line tab is resized; it gets back the size it was left at.
        if (currentTab == 0) {
            singlePage->clean();
            lineSize = size();
            resize(restoreSize);
        } else {
            multiPage->clean();
            // lineSize is invalid until the line tab has been left once, so the first visit keeps
            // the current size.
            if (lineSize.isValid()) resize(lineSize);
        }
    }
    return wtk::MainWindow::eventFilter(watched, event);
}

MainWindow::Edge MainWindow::edgeAt(const QRect& frame, const QPoint& global, Qt::CursorShape* cursor) {
    const int x = global.x(), y = global.y();
    const bool left = frame.left() <= x && x <= frame.left() + kBand;
    const bool right = frame.right() - kBand <= x && x <= frame.right();
    const bool top = frame.top() <= y && y <= frame.top() + kBand;
    const bool bottom = frame.bottom() - kBand <= y && y <= frame.bottom();
    struct Rule {
        bool hit;
        Edge edge;
        Qt::CursorShape cursor;
    } rules[] = {
        {left && top, TopLeft, Qt::SizeFDiagCursor},   {left && bottom, BottomLeft, Qt::SizeBDiagCursor},
        {left, Left, Qt::SizeHorCursor},               {right && bottom, BottomRight, Qt::SizeFDiagCursor},
        {right && top, TopRight, Qt::SizeBDiagCursor}, {right, Right, Qt::SizeHorCursor},
        {top, Top, Qt::SizeVerCursor},                 {bottom, Bottom, Qt::SizeVerCursor},
    };
    // The first hit wins, so corners stand before their sides: at the top-left pixel the rules for
    // left, top and the corner all hit, and TopLeft is returned.
    for (const Rule& rule : rules) {
        if (rule.hit) {
            if (cursor) *cursor = rule.cursor;
            return rule.edge;
        }
    }
    if (cursor) *cursor = Qt::ArrowCursor;
    return NoEdge;
}

// Top and left drags are checked here because setGeometry, when it enlarges too small a rectangle,
// keeps the top-left corner and would push the opposite edge outwards. Bottom and right drags
// leave that corner fixed, so the clamp in setGeometry is enough. With bottom() at 399 and a
// minimum height of 200, y 198 is accepted and gives height 202, while y 199 changes nothing.
QRect MainWindow::resizedFrame(const QRect& frame, Edge edge, const QPoint& global, const QSize& minimum) {
    QRect result = frame;
    const int gx = global.x(), gy = global.y();
    if (edge == Top || edge == TopLeft || edge == TopRight)
        if (frame.bottom() - gy > minimum.height()) result.setTop(gy);
    if (edge == Bottom || edge == BottomLeft || edge == BottomRight) result.setBottom(gy - 1);
    if (edge == Left || edge == TopLeft || edge == BottomLeft)
        if (frame.right() - gx > minimum.width()) result.setLeft(gx);
    if (edge == Right || edge == BottomRight || edge == TopRight) result.setRight(gx - 1);
    return result;
}

void MainWindow::region(const QPoint& global) {
    Qt::CursorShape cursor = Qt::ArrowCursor;
    edge = edgeAt(QRect(pos(), size()), global, &cursor);
    setCursor(cursor);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (drag.press(this, event)) setCursor(Qt::ClosedHandCursor);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPos();
    // region does not run during a drag, so the edge found before the press stays in force even
    // when the pointer leaves its band.
    if (drag.active()) {
        // The same held button moves the window or, on an edge band, resizes it.
        if (edge == NoEdge)
            drag.move(this, event);
        else
            setGeometry(resizedFrame(QRect(pos(), size()), Edge(edge), global, minimumSize()));
        return;
    }
    if (currentTab == 1) region(global);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    drag.release(event);
    releaseMouse();
    setCursor(Qt::ArrowCursor);
}

void MainWindow::clearLayout() {
    // The body row goes first, canvases included, so nothing of the pages
    // outlives the form; each leaves its layout as it goes.
    delete ui->widget_left;
    delete singlePage;
    delete multiPage;
    singlePage = nullptr;
    multiPage = nullptr;
}
