// The settings program's window: a menu of pages on the left, the pages on
// the right, a search over the settings, and the handlers that write every
// change to the shared settings file at once (there is no apply button).
//
// The implementation is split by concern:
//   mainwindow.cpp      frame, page menu, search, dragging, theme
//   settings_pages.cpp  loading the settings and the handlers of the basic,
//                       hotkey, dictation, pinyin and five-stroke pages
//   account_pages.cpp   custom phrases, category dictionaries and the account
#pragma once

#include <QButtonGroup>
#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

#include "appconfiguration.h"
#include "celldictdialog.h"
#include "config_tool.h"
#include "conflictdialog.h"
#include "reportthread.h"
#include "userlogindialog.h"
#include "useruploaddialog.h"
#include "wtk/main_window.h"
#include "wtk/window_drag.h"

class CustomTable;
class Dialog;
class UserDictDialog;
class QProcess;
class QStackedLayout;
class Ui_MainWindow;

class NorvishCfg;
class QLabel;

class MainWindow : public wtk::MainWindow {
    Q_OBJECT

public:
    // The menu's pages, in page-stack order.
    enum Page {
        BasicPage = 0,
        DictionaryPage = 1,
        HotkeyPage = 2,
        SpeechPage = 3,
        PinyinPage = 4,
        FiveStrokePage = 5,
        AccountPage = 6,
        PageCount = 7,
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // flag false: the look of the current page; true: the normal look.
    void setMenuStyle(const int& index, const bool& flag);
    // Shows the account page and runs the account button (opens the login
    // when nobody is logged in).
    void showLogin();
    // "dark" gives the dark variant, any other text the light one.
    void paintTheme(QString theme);
    // Loads styles and every stored setting into the pages.
    void init();

    bool eventFilter(QObject* watched, QEvent* event) override;

    int currentPage() const { return currentPage_; }
    CustomTable* phraseTable() const { return phraseTable_; }
    CustomTable* categoryTable() const { return cellTable_; }
    UserDictDialog* phraseEditor() const { return phraseEditor_; }
    UserLoginDialog& loginDialog() { return loginDialog_; }
    UserUploadDialog& syncDialog() { return syncDialog_; }
    const ReportThread& reporter() const { return reporter_; }
    Dialog* planChooser() const { return planChooser_; }
    ConflictDialog& conflictList() { return conflictList_; }
    QProcess* toolProcess() const { return configTool_.process(); }
    // The program fcitx's configuration tool is started as; tests point it
    // elsewhere.
    void setConfigToolProgram(const QString& program) { configTool_.setProgram(program); }

public slots:
    void spPlanChanged(const int& index);
    void searchItemClicked(const QString& item);

private slots:
    void inputStyleChanged(int id, bool checked);
    void on_checkBox_stateChanged(int state);
    void on_comboBox_2_currentTextChanged(const QString& text);
    void on_checkBox_2_stateChanged(int state);
    void on_comboBox_currentIndexChanged(int index);
    void on_checkBox_6_stateChanged(int state);
    void on_checkBox_15_stateChanged(int state);
    void on_checkBox_21_stateChanged(int state);
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_min_clicked();
    void on_pushButton_close_clicked();

    // account_pages.cpp
    void on_pushButton_5_clicked();
    void addUserDict(QString key, QString pos, QString value);
    void modifyUserDict(QString key, QString pos, QString value);
    void notify_update_table(int row);
    void notify_delete_table(int row);
    void reportPhrasesNotSaved(const QString& file, bool unreadable);
    void notify_delete_cell(int row);
    void on_pushButton_2_clicked();
    void on_pushButton_19_clicked();
    void on_pushButton_11_clicked();
    void on_login(QString nickname);
    void on_logout(int code);
    // A logout that could not put the user's files back: it says where, and
    // the account stays signed in.
    void on_logout_failed(QString error);
    void on_pushButton_12_clicked();
    void on_pushButton_13_clicked();
    void notify_upload_result(int type, bool ok);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // mainwindow.cpp
    void buildPageStack();
    void wireSearch();
    void setUpMenu();
    void fillButtonGroups();
    void arrangeStartLayout();
    void followTheme();
    void setWindowButtonIcons();
    void switchPage(int page);

    // settings_pages.cpp
    void applyFixedStyles();
    void loadSettings();
    void loadHotkeys();
    // The candidate count in effect, and a note when the file holds another.
    void showCandidateCount(NorvishCfg& module);
    void setSpeechHint(bool continuous);
    void writeFlag(const char* key, int position, bool on);
    void restorePageDefaults(int page);

    // account_pages.cpp
    void createDictionaryTables();
    void refreshDictionaryTables();
    void loadAccountState();
    void showLastSyncTimes();
    void setSyncControlsEnabled(bool enabled);
    // A notice with one "确定".
    void tell(const QString& title, const QString& text);
    void reconcileCategoryDictionaries();
    // After a restore has ended: the settings file and the list of
    // dictionaries may have been replaced.
    void applyRestoredFiles();
    // The texts of the question before a backup or a restore.
    struct SyncQuestion {
        const char* nothingChosen;
        const char* warning[3];
        const char* confirm;
        const char* cancel;
    };
    // Asks before a sync; with no kind ticked it only says so. True when the
    // user confirmed.
    bool confirmSync(const std::vector<ZuAccountResourceType>& kinds, const SyncQuestion& question);

    QString text(const char* key) const { return config_.value(key).toString(); }
    bool isTrue(const char* key) const { return config_.value(key).toBool(); }
    // Loading sets the controls, which runs their handlers: only what the
    // user changes is written.
    void write(const char* key, const QVariant& value) {
        if (!loading_) store_.writeConfigurationByNode(key, value);
    }
    // A save failed: once the current action's other writes have run, the
    // pages show what is stored again and the user is told.
    void noteWriteFailure();
    void reportWriteFailure();

    Ui_MainWindow* ui_;
    Dialog* planChooser_ = nullptr;
    AppConfiguration store_;
    QMap<QString, QVariant>& config_;
    bool loading_ = false;
    QLabel* wordNumNote_ = nullptr;
    bool failureReportPending_ = false;
    int plan_ = 0;
    QButtonGroup groups_[12];
    ConfigTool configTool_;
    QString userDictPath_;
    QStackedLayout* pages_ = nullptr;
    int currentPage_ = BasicPage;
    CustomTable* phraseTable_ = nullptr;
    UserDictDialog* phraseEditor_ = nullptr;
    int editedRow_ = -1;
    CustomTable* cellTable_ = nullptr;
    wtk::WindowDrag drag_;
    ConflictDialog conflictList_;
    UserLoginDialog loginDialog_;
    UserUploadDialog syncDialog_;
    CellDictDialog cellBrowser_;
    bool restoreOnScreen_ = false;  // the sync dialog's modal run of a restore is open
    bool restoreEnded_ = false;     // its result came and is not applied yet
    ReportThread reporter_;
};
