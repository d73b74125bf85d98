// The symbol pad's window: a column of thirteen categories, a page per
// category (built on first selection) and a row of the 17 most recently used
// symbols. A click on a symbol commits it to the focused application through
// the input-method module ("commit" under "wenloraSpecificSymbol"). Once the
// module confirms that it typed the symbol, the symbol moves to the front of
// the recent row; a symbol that was not typed is not recently used.
//
// The recent row lives in its buttons' texts; it is read from the store when
// the window is built and saved a moment after every change (changes in
// quick succession are saved once), by the close button and when the window
// goes (the end of the event loop, also on a quit signal). A save that fails
// is logged and marked on the "最近使用" label.
//
// The window observes the link only for the module's answers to its
// commits (typing_stamp.h): typed, or not typed, which it shows beside the
// pad; they come on the link's result thread and are handed to the GUI
// thread.
#pragma once

#include <QString>
#include <QTimer>
#include <QVector>

#include "ImeGrpcClientMgrI.h"

#include "wtk/main_window.h"
#include "wtk/window_drag.h"

class QPushButton;
class QStackedLayout;
class SpecialSymbol;
class TableStyleLabel;

namespace Ui {
class MainWindow;
}

class MainWindow : public wtk::MainWindow, private GrpcClient::GrpcClientNotify {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The client name the pad's messages carry.
    static const char* const kClientName;

    // The recent row's texts, column 0 first (for tests and saving).
    QStringList recentRowTexts() const;
    int currentCategory() const { return currentTab; }
    // Saves the recent row now, unless nothing changed since the last save.
    // False when the store could not be written.
    bool saveRecentRow();
    // The coalescing timer of the recent row's save (tests fire it).
    QTimer& recentSaveTimer() { return saveTimer; }
    bool recentSaveFailed() const { return saveFailed; }
    // The last "not typed" notice shown, for tests.
    QString lastNotice() const { return notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void on_symbolsPress(QString symbols);
    void on_SymbolClear_clicked();
    void on_SymbolMini_clicked();
    void on_SymbolCancel_clicked();
    void on_RectSymbolUsed_clicked();

private:
    void setMenuStyle(const int& index, const bool& plain);
    void initalizeEventFilter();
    void initalizeRectSymbolsCtrl();
    void recentlySymbolUse(QString symbol);
    void ControlsInit();
    void OptionsInit();
    void TabLayoutInit();
    void preInitalizeSymbolUse();
    void initalizeGrpc();
    void ClearLayout();
    void initalizeIcons();
    void fillPage(int index);
    void sendCommit(const QString& buttonText);
    void recentRowChanged();
    void showNotTyped(const QString& text);
    void symbolTyped(const QString& symbol);

    // GrpcClient::GrpcClientNotify (the link's threads)
    void onNotify(ImeParamsBody& body) override;
    void onResponse(ImeParamsBody& body) override;
    void onConnect(std::string clientname) override;
    void onDisConnect(std::string clientname) override;

    TableStyleLabel* categoryLabel(int index) const;
    SpecialSymbol* categoryPage(int index) const;

    Ui::MainWindow* ui;
    QStackedLayout* pageStack = nullptr;
    QVector<QPushButton*> recentButtons;
    QVector<bool> pageBuilt;
    int currentTab = 0;
    wtk::WindowDrag drag;
    QTimer saveTimer;
    bool unsaved = false;
    bool saveFailed = false;
    QString notice;
};
