/*
 * Builds the pad's window and carries a symbol from click to recent row. A click goes through
 * sendCommit and leaves the row as it is; the answer arrives in onResponse, is queued to the GUI
 * thread and moves the symbol to the front in symbolTyped. A change of the row sets `unsaved` and
 * restarts saveTimer, and saveRecentRow does the writing. The order in the constructor matters,
 * because later steps use widgets and sizes that earlier ones set up.
 */
#include "mainwindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>

#include "ImeGrpcClientMgrI.h"
#include "TableStyleLabel.h"
#include "not_typed_notice.h"
#include "recent_symbols.h"
#include "specialsymbol.h"
#include "symboltables.h"
#include "typing_stamp.h"
#include "ui_mainwindow.h"
#include "usesymbolconf.h"
#include "vexlelog.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"
#include "xpushbutton.h"

const char* const MainWindow::kClientName = "wenloraSpecificSymbol";

namespace {

const QString kIconButtonStyle = QStringLiteral(
    "QPushButton{background-repeat: no-repeat;background-position:center;border:none;outline:none;}"
    "QPushButton:hover{background-repeat: no-repeat;background-position:center;border:none;outline:none;}");
// Clicks in quick succession are saved once, this long after the last.
const int kRecentSaveDelayMs = 1000;
const QString kClearButtonStyle = QStringLiteral(
    "QPushButton{background-repeat: no-repeat;background-position:center;border:none;outline:none;}"
    "QPushButton:hover{background-repeat: no-repeat;background-position:center;border:none;outline:none;"
    "background-color: #FF0000;}");

// The skin's resting pictures are drawn for a light window: on the dark one
// they take the dark theme's picture grey, their shape kept.
QIcon restingIcon(const QString& path, const QSize& size, bool dark) {
    const QIcon icon(path);
    if (!dark || icon.isNull()) return icon;
    // ARGB32 keeps colour and alpha apart, so the loop can swap the colour and copy the alpha: a
    // half-transparent edge pixel with alpha 128 becomes grey, still with alpha 128. A
    // premultiplied format would need the grey scaled by alpha first.
    QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor grey(QLatin1String(wtk::iconGrey(true)));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(grey.red(), grey.green(), grey.blue(), qAlpha(picture.pixel(x, y))));
    return QIcon(QPixmap::fromImage(picture));
}

// The icons come from the candidate panel's skin folder, which another
// package installs. Without them a button would show nothing at all, so it
// shows `fallback` as its text instead.
void setSkinIcons(XPushButton* button, const char* normal, const char* active, const QString& fallback, bool dark) {
    // One missing file of the two is enough for the fallback text, because the button would
    // otherwise go blank either at rest or under the pointer.
    bool missing = false;
    for (const char* file : {normal, active}) {
        const QString path = icon_name().arg(QLatin1String(file));
        if (!QFileInfo(path).isFile()) {
            qWarning().noquote() << "MainWindow | skin icon missing:" << path;
            missing = true;
        }
    }
    button->setNormalIcon(restingIcon(icon_name().arg(QLatin1String(normal)), button->iconSize(), dark));
    button->setHoverIcon(icon_name().arg(QLatin1String(active)));
    button->setPressIcon(icon_name().arg(QLatin1String(active)));
    if (missing) button->setText(fallback);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : wtk::MainWindow(parent), ui(new Ui::MainWindow) {
    // Bypassing the window manager leaves the window without a frame to drag it by; the mouse
    // handlers below move it instead.
    setWindowFlags(windowFlags() | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    currentTab = 0;
    // Must have its full size before ControlsInit, which reaches fillPage(0) and indexes it.
    pageBuilt = QVector<bool>(symbolCategories().size(), false);

    // Creates the labels and pages that categoryLabel and categoryPage look up by name, so nothing
    // that uses those may run earlier.
    ui->setupUi(this);
    ui->SymbolCancel->setStyleSheet(kIconButtonStyle);
    ui->SymbolClear->setStyleSheet(kClearButtonStyle);
    initalizeIcons();
    ui->SymbolMini->hide();

    initalizeEventFilter();
    ControlsInit();
    initalizeRectSymbolsCtrl();

    pageStack = new QStackedLayout();
    // All pages are stacked in category order, filled or not, so a category's index is also its
    // index in the stack.
    for (int i = 0; i < symbolCategories().size(); ++i) pageStack->addWidget(categoryPage(i));
    ui->verticalLayout->addLayout(pageStack);
    pageStack->setCurrentIndex(0);

    saveTimer.setSingleShot(true);
    saveTimer.setInterval(kRecentSaveDelayMs);
    connect(&saveTimer, &QTimer::timeout, this, &MainWindow::saveRecentRow);

    // Needs the recent buttons to exist already. Replaying the stored row does not set `unsaved`,
    // so merely opening and destroying the window writes nothing.
    preInitalizeSymbolUse();
    initalizeGrpc();
    setStyleSheet("QMainWindow#MainWindow{border-top: 1px solid #1987F6;}");
    // The selected category's blue and the buttons' pictures belong to the theme.
    connect(wtk::ThemeManager::instance(), &wtk::ThemeManager::themeTypeChanged, this, [this] {
        setMenuStyle(currentTab, false);
        initalizeIcons();
    });
}

MainWindow::~MainWindow() {
    // Comes first, so that the link is told to drop this observer before the widgets its answers
    // would change are gone.
    GrpcClient::GetImeGrpcClientMgrI()->removeNotify(this);
    // Reads the button texts and may change label_4, so it has to precede `delete ui`. After the
    // close button it finds `unsaved` false and does not write again.
    saveRecentRow();
    ClearLayout();
    delete ui;
    // Ends the event loop if the window is destroyed while the loop still runs; once exec() has
    // returned it has no effect.
    QCoreApplication::quit();
}

void MainWindow::initalizeIcons() {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    setSkinIcons(ui->SymbolCancel, "close.svg", "close-red.svg", QStringLiteral("×"), dark);
    setSkinIcons(ui->SymbolClear, "symbolclear.svg", "symbolclear-white.svg", QStringLiteral("清"), dark);
}

// The search covers the whole widget tree and gives null for an unknown name. Callers use the
// result unchecked, so the names in symbolCategories() must match the object names in the form.
TableStyleLabel* MainWindow::categoryLabel(int index) const {
    return findChild<TableStyleLabel*>(QLatin1String(symbolCategories()[index].labelName));
}

SpecialSymbol* MainWindow::categoryPage(int index) const {
    return findChild<SpecialSymbol*>(QLatin1String(symbolCategories()[index].pageName));
}

void MainWindow::initalizeEventFilter() {
    for (int i = 0; i < symbolCategories().size(); ++i) {
        TableStyleLabel* label = categoryLabel(i);
        label->installEventFilter(this);
        label->tabIndex = i;
        // Category 0 starts selected, in step with currentTab and the stack's first page.
        label->setCustomStyle(i != 0);
    }
}

void MainWindow::ControlsInit() {
    OptionsInit();
    TabLayoutInit();
}

void MainWindow::OptionsInit() {}

void MainWindow::TabLayoutInit() { fillPage(0); }

// Runs its body once per page. A second pass would lay another scroll area over the first and
// connect the signal again, so that one click would commit twice.
void MainWindow::fillPage(int index) {
    if (pageBuilt[index]) return;
    pageBuilt[index] = true;
    SpecialSymbol* page = categoryPage(index);
    page->addControls(*symbolCategories()[index].table);
    connect(page, SIGNAL(triggerTableSymbolPress(QString)), this, SLOT(on_symbolsPress(QString)));
}

void MainWindow::initalizeRectSymbolsCtrl() {
    for (int column = 0; column < recent_symbols::kRowLength; ++column) {
        auto* button = new QPushButton(ui->layoutWidget);
        button->setObjectName(QStringLiteral("RectSymBtn1_%1").arg(column));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setMinimumSize(28, 30);
        const bool last = column == recent_symbols::kRowLength - 1;
        // Columns 0 to 15 drop their right border so that neighbours share a single line; column
        // 16 closes the row.
        button->setStyleSheet(toolBtn_sytle1.arg(last ? QString() : QStringLiteral("border-right: none;")));
        ui->gridLayout->addWidget(button, 0, column, 1, 1);
        connect(button, SIGNAL(clicked()), this, SLOT(on_RectSymbolUsed_clicked()));
        recentButtons.append(button);
    }
}

QStringList MainWindow::recentRowTexts() const {
    QStringList texts;
    for (const QPushButton* button : recentButtons) texts << button->text();
    return texts;
}

void MainWindow::recentlySymbolUse(QString symbol) {
    QStringList row = recentRowTexts();
    recent_symbols::moveToFront(row, symbol);
    // moveToFront keeps the row's length, so row[i] exists for each button.
    for (int i = 0; i < recentButtons.size(); ++i) recentButtons[i]->setText(row[i]);
}

void MainWindow::preInitalizeSymbolUse() {
    const QString saved = UseSymbolConf::instance()->loadUseSymbolsConf();
    // Replay goes from oldest to newest, each symbol pushing the earlier ones right, which leaves
    // the most recent in column 0.
    for (const QString& symbol : recent_symbols::replayOrder(saved)) recentlySymbolUse(symbol);
}

void MainWindow::initalizeGrpc() {
    GrpcClient::ImeGrpcClientMgrI* link = GrpcClient::GetImeGrpcClientMgrI();
    link->GlobalInitalizeGrpc();
    link->NewGrpcClient(kClientName);
    link->setNotify(this);
}

// Sends the plain form, so a button showing "&&" commits "&". The client name must be the one
// registered in initalizeGrpc. The row is not touched here, since the symbol may yet turn out not
// to have been typed.
void MainWindow::sendCommit(const QString& buttonText) {
    const std::string text = recent_symbols::plainText(buttonText).toStdString();
    VEXLELOG_INFO("MainWindow::on_symbolsPress | params:%s", text.c_str());
    ImeParamsBody body(kClientName, "commit", ImeGrpcParam{{"str", text}}, std::string(), false, 0,
                       std::string(), false);
    GrpcClient::GetImeGrpcClientMgrI()->AsyncSendData(body);
}

void MainWindow::on_symbolsPress(QString symbols) { sendCommit(symbols); }

void MainWindow::symbolTyped(const QString& symbol) {
    recentlySymbolUse(recent_symbols::buttonText(symbol));
    recentRowChanged();
}

void MainWindow::recentRowChanged() {
    unsaved = true;
    // Starting a running timer begins its wait again: changes at 0, 400 and 900 ms lead to one
    // save at 1900 ms.
    saveTimer.start();
}

bool MainWindow::saveRecentRow() {
    saveTimer.stop();
    // With nothing new to write, the answer is the outcome of the last attempt.
    if (!unsaved) return !saveFailed;
    // Cleared before the attempt, so a failed save is not repeated by itself; the next change or
    // the close button tries again.
    unsaved = false;
    const bool saved = UseSymbolConf::instance()->saveUseSymbolsConf(recent_symbols::joinForSaving(recentRowTexts()));
    // True just when the outcome differs from the last one, so the label changes on the first
    // failure and on the first success after it, not on each save.
    if (saved != !saveFailed) {
        saveFailed = !saved;
        ui->label_4->setText(QString::fromUtf8(saved ? "最近使用" : "最近使用（未能保存）"));
        ui->label_4->setToolTip(saved ? QString() : QString::fromStdString(UseSymbolConf::instance()->path()));
    }
    if (!saved) qWarning() << "MainWindow | the recent row was not saved";
    return saved;
}

void MainWindow::showNotTyped(const QString& text) {
    notice = notTypedNotice(text);
    showNotTypedNotice(this, text);
}

// Touches no widget itself, as it runs outside the GUI thread. The symbol is copied into the
// queued call, and `this` as its context lets Qt drop the call if the window is destroyed first.
// Answers with other error codes are ignored.
void MainWindow::onResponse(ImeParamsBody& body) {
    if (!typing::isCommitAnswer(body)) return;
    const std::string* text = body.param("str");
    const QString symbol = QString::fromStdString(text ? *text : std::string());
    if (body.errcode == 0)
        QMetaObject::invokeMethod(this, [this, symbol] { symbolTyped(symbol); }, Qt::QueuedConnection);
    else if (body.errcode == typing::kErrNotTyped)
        QMetaObject::invokeMethod(this, [this, symbol] { showNotTyped(symbol); }, Qt::QueuedConnection);
}

void MainWindow::onNotify(ImeParamsBody&) {}

void MainWindow::onConnect(std::string) {}

void MainWindow::onDisConnect(std::string) {}

void MainWindow::on_RectSymbolUsed_clicked() {
    // One slot serves the whole row, so the clicked button comes from sender() and its text is
    // read at the time of the click. Empty places do nothing.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || button->text().isEmpty()) return;
    sendCommit(button->text());
}

void MainWindow::on_SymbolClear_clicked() {
    for (QPushButton* button : recentButtons) button->setText(QString());
    // The cleared row takes the same delayed save as any change; its saved form is an empty text.
    recentRowChanged();
}

void MainWindow::on_SymbolCancel_clicked() {
    unsaved = true;  // the close button always writes the row
    saveRecentRow();
    QCoreApplication::quit();
}

void MainWindow::on_SymbolMini_clicked() { showMinimized(); }

void MainWindow::setMenuStyle(const int& index, const bool& plain) {
    if (index < 0 || index >= symbolCategories().size()) return;
    // Also called for the tab being left and on a theme change, where the page is already built
    // and this returns at once.
    fillPage(index);
    categoryLabel(index)->setCustomStyle(plain);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<TableStyleLabel*>(watched);
    if (label && label->tabIndex != currentTab && event->type() == QEvent::MouseButtonPress) {
        setMenuStyle(currentTab, true);
        // Fills the new page while it is still hidden. Widgets added to a page already on show
        // would stay invisible until shown themselves, so this must come before setCurrentIndex.
        setMenuStyle(label->tabIndex, false);
        currentTab = label->tabIndex;
        pageStack->setCurrentIndex(currentTab);
    }
    // The press is passed on rather than swallowed, so the label still receives it.
    return wtk::MainWindow::eventFilter(watched, event);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // The closed hand appears only if the press started a drag; mouseReleaseEvent restores the
    // arrow when that drag ends.
    if (drag.press(this, event)) setCursor(Qt::ClosedHandCursor);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) { drag.move(this, event); }

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (drag.release(event)) setCursor(Qt::ArrowCursor);
}

void MainWindow::ClearLayout() {
    // The pages go before the form; each leaves the page stack as it goes.
    for (int i = 0; i < symbolCategories().size(); ++i) delete categoryPage(i);
}
