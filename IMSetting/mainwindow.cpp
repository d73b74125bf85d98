/*
 * Builds the settings window and routes menu clicks, search results, theme changes and window
 * dragging. The constructor assembles the page stack, menu and button groups, then connects the
 * stores and dialogs, and lastly arranges and paints the widgets. One page number ties together
 * the stack, the menu labels and kPages, and currentPage_ remembers which one is open. Menu
 * presses arrive through eventFilter(), search results through searchItemClicked(), and both end
 * in switchPage().
 */
#include "mainwindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>

#include "dialog.h"
#include "button_styles.h"
#include "page_styles.h"
#include "setting_resources.h"
#include "ui_mainwindow.h"
#include "wenlora_paths.h"
#include "wtk/theme.h"

namespace {

struct PageInfo {
    const char* menuText;
    const char* usageEvent;
    bool resettable;  // "恢复本页默认" enabled on the page
};

// A row's position is its page number, so the order must match the widgets in buildPageStack() and
// the labels in setUpMenu(). menuText is also what searchItemClicked() compares with.
const PageInfo kPages[MainWindow::PageCount] = {
    {"基本设置", "baseSetting", true},
    {"词库设置", "dictSetting", false},
    {"快捷键设置", "shortcutSetting", true},
    {"语音设置", "speechSetting", true},
    {"拼音设置", "pinyinSetting", true},
    {"五笔设置", "wubiSetting", true},
    {"用户账号", "userSetting", false},
};

// Menu labels that show the login state are never page entries.
bool isLoginStateText(const QString& text) { return text == "已登录" || text == "未登录"; }

bool isDarkTheme() { return wtk::ThemeManager::instance()->themeType() == wtk::DarkType; }

}  // namespace

// config_ is built from store_, and members are initialised in the order of their declaration, so
// store_ has to stay declared ahead of config_.
MainWindow::MainWindow(QWidget* parent)
    : wtk::MainWindow(parent), ui_(new Ui_MainWindow), config_(store_.keyCache()),
      configTool_("MainWindow::on_pushButton_clicked") {
    setting_resources::init();
    reporter_.setValue("imeManagerCount");
    reporter_.start();

    ui_->setupUi(this);
    buildPageStack();
    ui_->scrollArea->verticalScrollBar()->setFixedWidth(10);
    ui_->scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    wireSearch();
    setUpMenu();
    ui_->lineEdit->setAttribute(Qt::WA_TranslucentBackground, false);
    ui_->treeWidget->setAttribute(Qt::WA_TranslucentBackground, false);
    fillButtonGroups();

    init();

    createDictionaryTables();
    planChooser_ = new Dialog(plan_, this);
    connect(planChooser_, &Dialog::planChanged, this, &MainWindow::spPlanChanged);
    conflictList_.hide();
    loginDialog_.hide();
    connect(&loginDialog_, &UserLoginDialog::loginSuccess, this, &MainWindow::on_login);
    connect(&loginDialog_, &UserLoginDialog::logoutNotify, this, &MainWindow::on_logout);
    connect(&loginDialog_, &UserLoginDialog::logoutFailed, this, &MainWindow::on_logout_failed);

    ui_->comboBox_3->setIndex(0, ui_->label_10, &store_);
    ui_->comboBox_4->setIndex(1, ui_->label_11, &store_);
    ui_->comboBox_5->setIndex(2, ui_->label_12, &store_);
    ui_->comboBox_6->setIndex(3, ui_->label_13, &store_);
    ui_->comboBox_7->setIndex(4, ui_->label_14, &store_);
    connect(&store_, &AppConfiguration::writeFailed, this, &MainWindow::noteWriteFailure);

    const std::string configDir = wenlora::paths::configDir();
    // Without a configuration folder userDictPath_ is left as it is, rather than becoming
    // "/userdict.bin" in the root folder.
    if (!configDir.empty()) userDictPath_ = QString::fromStdString(configDir) + "/userdict.bin";

    // Connected after init() and the other set-up calls, so buttons toggled by those do not reach
    // inputStyleChanged() through this connection as if the user had clicked them.
    for (QButtonGroup& group : groups_)
        connect(&group, &QButtonGroup::idToggled, this,
                &MainWindow::inputStyleChanged);
    connect(&syncDialog_, &UserUploadDialog::upload_result, this, &MainWindow::notify_upload_result);

    arrangeStartLayout();
    followTheme();
    setWindowButtonIcons();
}

MainWindow::~MainWindow() {
    delete ui_;
    // A QObject deleted early takes itself off its parent's list, so the base destructor does not
    // delete the chooser a second time.
    delete planChooser_;
}

void MainWindow::buildPageStack() {
    pages_ = new QStackedLayout;
    // The order of adding gives each widget its index in the stack, and switchPage() uses the page
    // number as that index.
    for (QWidget* page : {ui_->widget, ui_->widget_2, ui_->widget_3, ui_->widget_4, ui_->widget_5,
                          ui_->widget_6, ui_->widget_7})
        pages_->addWidget(page);
    ui_->verticalLayout_2->addLayout(pages_);
    pages_->setCurrentIndex(BasicPage);
}

void MainWindow::wireSearch() {
    connect(ui_->lineEdit, &QLineEdit::textChanged, ui_->lineEdit, &AppSearchLine::notify);
    ui_->treeWidget->hide();
    connect(ui_->treeWidget, QOverload<const QString&>::of(&SearchContentWidget::itemClicked), this,
            &MainWindow::searchItemClicked);
    // textEdited fires only for the user's own typing, so text set by the program starts no
    // search; textChanged above fires for both.
    connect(ui_->lineEdit, &QLineEdit::textEdited, ui_->treeWidget, &SearchContentWidget::startSearch);
    connect(ui_->lineEdit, &AppSearchLine::close, ui_->treeWidget, &SearchContentWidget::notifyClose);
}

void MainWindow::setUpMenu() {
    AppButtonLabel* labels[PageCount] = {ui_->label_3, ui_->label_4, ui_->label_5, ui_->label_6,
                                         ui_->label_7, ui_->label_8, ui_->label_9};
    for (int page = 0; page < PageCount; ++page) {
        labels[page]->installEventFilter(this);
        // The index goes in before the style is set, because setCustomStyle() picks the entry's
        // picture by it.
        labels[page]->m_index = page;
        labels[page]->setCustomStyle(page != BasicPage);
    }
    setMenuStyle(BasicPage, false);
}

void MainWindow::fillButtonGroups() {
    struct Member {
        int group;
        QAbstractButton* button;
        int id;
    };
    // Ids are unique across all groups, not just within one, so the single slot connected to every
    // group can tell the button by its id alone. Keep a new id distinct from all of these; 22 and
    // 23 belong to no button here.
    const Member members[] = {
        {0, ui_->radioButton_11, 1}, {0, ui_->radioButton_12, 2},
        {1, ui_->radioButton, 4}, {1, ui_->radioButton_2, 5}, {1, ui_->radioButton_3, 3},
        {2, ui_->checkBox_3, 6}, {2, ui_->checkBox_4, 7}, {2, ui_->checkBox_5, 8},
        {3, ui_->radioButton_4, 9}, {3, ui_->radioButton_5, 10},
        {4, ui_->radioButton_6, 11}, {4, ui_->radioButton_7, 12},
        {5, ui_->checkBox_7, 13}, {5, ui_->checkBox_8, 14}, {5, ui_->checkBox_9, 15},
        {5, ui_->checkBox_10, 16}, {5, ui_->checkBox_11, 17}, {5, ui_->checkBox_12, 18},
        {5, ui_->checkBox_13, 19}, {5, ui_->checkBox_14, 20}, {5, ui_->checkBox_17, 21},
        {6, ui_->radioButton_8, 24}, {6, ui_->radioButton_9, 25},
        {7, ui_->checkBox_19, 26}, {7, ui_->checkBox_20, 27},
        {8, ui_->radioButton_13, 28}, {8, ui_->radioButton_10, 29},
        {9, ui_->checkBox_22, 30}, {9, ui_->checkBox_23, 31}, {9, ui_->checkBox_24, 32},
        {9, ui_->checkBox_25, 33}, {9, ui_->checkBox_26, 34},
        {10, ui_->checkBox_16, 35}, {10, ui_->checkBox_18, 36}, {10, ui_->checkBox_21, 37},
        {10, ui_->checkBox_28, 38}, {10, ui_->checkBox_29, 39}, {10, ui_->checkBox_30, 40},
        {11, ui_->radioButton_14, 41}, {11, ui_->radioButton_15, 42},
    };
    for (const Member& m : members) groups_[m.group].addButton(m.button, m.id);
    // These five groups hold check boxes. A QButtonGroup is exclusive by default, and ticking one
    // box would then untick its neighbours.
    for (int independent : {2, 5, 7, 9, 10}) groups_[independent].setExclusive(false);
}

void MainWindow::arrangeStartLayout() {
    // The element type is spelled out because a list mixing labels, buttons and boxes has no
    // common type to deduce. Hidden widgets still exist: they stay in their groups, and label_9
    // still serves showLogin().
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             ui_->label_6, ui_->label_9,
             ui_->checkBox_15, ui_->pushButton_6, ui_->pushButton_7, ui_->pushButton_cike, ui_->label_18,
             ui_->radioButton_14, ui_->radioButton_15,
             ui_->checkBox_27,
             ui_->label_21, ui_->radioButton, ui_->radioButton_2, ui_->radioButton_3, ui_->checkBox_2,
             ui_->checkBox_22, ui_->pushButton_8, ui_->pushButton_9, ui_->pushButton_15, ui_->pushButton_16,
             ui_->pushButton_17, ui_->label_43, ui_->comboBox_3,
             ui_->label_23, ui_->radioButton_4, ui_->radioButton_5, ui_->label_24,
             ui_->checkBox_6,
             ui_->checkBox_20, ui_->label_31, ui_->radioButton_10, ui_->radioButton_13,
             ui_->label_39, ui_->label_40})
        hidden->hide();

    // The entries that follow the hidden label_6 are placed by hand, 40 pixels apart.
    ui_->label_7->move(0, 220);
    ui_->label_8->move(0, 260);
    ui_->checkBox->move(25, 121);
    ui_->label->move(25, 90);
    ui_->radioButton_11->move(120, 90);
    ui_->radioButton_12->move(230, 90);
    ui_->label_25->move(10, 20);
    ui_->comboBox->move(20, 50);

    ui_->label_17->setGeometry(10, 210, 100, 20);
    ui_->pushButton->setGeometry(20, 245, 141, 25);
    ui_->label_27->setGeometry(10, 120, 100, 20);
}

void MainWindow::followTheme() {
    auto* theme = wtk::ThemeManager::instance();
    connect(theme, &wtk::ThemeManager::themeTypeChanged, this,
            [this](wtk::ThemeType type) { paintTheme(type == wtk::DarkType ? "dark" : "light"); });
    // The signal reports later changes only, so the present theme is painted once here.
    paintTheme(isDarkTheme() ? "dark" : "light");
}

void MainWindow::setWindowButtonIcons() {
    ui_->pushButton_close->setNormalIcon(QString(":/res/close.svg"));
    ui_->pushButton_close->setHoverIcon(QString(":/res/close-red.svg"));
    ui_->pushButton_close->setPressIcon(QString(":/res/close-red.svg"));
    // These two buttons use one picture for all three states, so hovering or pressing does not
    // change their look.
    for (XPushButton* button : {ui_->pushButton_min, ui_->pushButton_cike}) {
        const QString path =
            button == ui_->pushButton_min ? QString(":/res/min.svg") : QString(":/res/cike.svg");
        button->setNormalIcon(path);
        button->setHoverIcon(path);
        button->setPressIcon(path);
    }
}

// A true flag gives the plain look and false the highlighted look of the open page. An index
// outside the menu is ignored, which keeps the array access in range.
void MainWindow::setMenuStyle(const int& index, const bool& flag) {
    AppButtonLabel* labels[PageCount] = {ui_->label_3, ui_->label_4, ui_->label_5, ui_->label_6,
                                         ui_->label_7, ui_->label_8, ui_->label_9};
    if (index < 0 || index >= PageCount) return;
    labels[index]->setCustomStyle(flag);
}

void MainWindow::switchPage(int page) {
    // The old entry is reset while currentPage_ still names it. If page is already the current
    // one, the entry turns plain and then highlighted again, so it ends up right.
    setMenuStyle(currentPage_, true);
    setMenuStyle(page, false);
    currentPage_ = page;
    pages_->setCurrentIndex(page);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The cast gives null for any watched object that is not a menu label, and such events go on
    // to the base class.
    auto* label = qobject_cast<AppButtonLabel*>(watched);
    if (label && event->type() == QEvent::MouseButtonPress && !isLoginStateText(label->text())) {
        const int page = label->m_index;
        // A press on the entry of the open page is not handled here, so it neither reloads the
        // tables nor reports the page again.
        if (page >= 0 && page < PageCount && page != currentPage_) {
            switchPage(page);
            ui_->pushButton_2->setEnabled(true);
            // The tables are read again on each such switch to the page, so they show the
            // dictionaries as they are now.
            if (page == DictionaryPage) refreshDictionaryTables();
            ui_->pushButton_4->setEnabled(kPages[page].resettable);
            reporter_.setValue(kPages[page].usageEvent);
            reporter_.start();
            // Returning true ends the event here; the label itself does not see the press.
            return true;
        }
    }
    return wtk::MainWindow::eventFilter(watched, event);
}

void MainWindow::searchItemClicked(const QString& item) {
    // Only the part before the first "-->" names the page; text without that mark is compared
    // whole. When no menu text matches, the page stays as it is.
    const QString pageName = item.split("-->").first();
    for (int page = 0; page < PageCount; ++page) {
        if (pageName == QString::fromUtf8(kPages[page].menuText)) {
            switchPage(page);
            return;
        }
    }
}

void MainWindow::showLogin() {
    // The press is made up and handed straight to the filter, so this works although label_9 is
    // hidden. The filter looks at the event type and not at the button, which is why NoButton will
    // do. If the account page is already open, only the login step below has an effect.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    eventFilter(ui_->label_9, &press);
    on_pushButton_11_clicked();
}

void MainWindow::paintTheme(QString theme) {
    // Any text other than "dark" paints the light look.
    const bool dark = theme == "dark";
    for (QPushButton* button : {ui_->pushButton_4, ui_->pushButton, ui_->pushButton_6, ui_->pushButton_7,
                                ui_->pushButton_2, ui_->pushButton_5, ui_->pushButton_19, ui_->pushButton_3,
                                ui_->pushButton_11, ui_->pushButton_12, ui_->pushButton_13})
        button->setStyleSheet(button_styles::outlined(dark));
    // The settings' check boxes and the account page's sync check boxes.
    for (QCheckBox* box : {ui_->checkBox,    ui_->checkBox_2,  ui_->checkBox_15, ui_->checkBox_27, ui_->checkBox_3,
                           ui_->checkBox_4,  ui_->checkBox_5,  ui_->checkBox_22, ui_->checkBox_23, ui_->checkBox_24,
                           ui_->checkBox_25, ui_->checkBox_26, ui_->checkBox_6,  ui_->checkBox_7,  ui_->checkBox_8,
                           ui_->checkBox_9,  ui_->checkBox_10, ui_->checkBox_11, ui_->checkBox_12, ui_->checkBox_13,
                           ui_->checkBox_14, ui_->checkBox_17, ui_->checkBox_19, ui_->checkBox_20, ui_->checkBox_16,
                           ui_->checkBox_18, ui_->checkBox_21, ui_->checkBox_28, ui_->checkBox_29, ui_->checkBox_30})
        box->setStyleSheet(button_styles::checkBox(dark));
    ui_->dictWidget->setStyleSheet(page_styles::dictionaryPage(dark));
    ui_->lineEdit->setStyleSheet(page_styles::searchLine(dark));
    const QString accountStyle = page_styles::accountLabel(dark);
    ui_->label_36->setStyleSheet(accountStyle);
    ui_->label_38->setStyleSheet(accountStyle);
    // The menu icons and the current entry's text colour belong to a theme.
    for (int page = 0; page < PageCount; ++page) setMenuStyle(page, page != currentPage_);
}

// Ends the event loop, so exec() returns in main() and the window is destroyed there in the normal
// way.
void MainWindow::on_pushButton_close_clicked() { QCoreApplication::quit(); }

void MainWindow::on_pushButton_min_clicked() { showMinimized(); }

// The title bar is hidden: the window is dragged by any free spot with the
// left button.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    // The closed hand appears only when drag_ accepts the press; a refused press leaves the cursor
    // alone.
    if (drag_.press(this, event)) setCursor(Qt::ClosedHandCursor);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) { drag_.move(this, event); }

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The arrow comes back only when release() reports true, matching the condition in
    // mousePressEvent().
    if (drag_.release(event)) setCursor(Qt::ArrowCursor);
}
