#include "mainwindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

#include <csignal>

#include <memory>

#include "ImeGrpcSvrRstMgr.h"
#include "RecordingNotify.h"
#include "TableStyleLabel.h"
#include "quit_on_signals.h"
#include "typing_stamp.h"
#include "recent_symbols.h"
#include "specialsymbol.h"
#include "temp_home.h"
#include "usesymbolconf.h"

using wenlora::testing::readFile;

namespace {

// Runs the GUI's events until `done` holds; false after 20 s.
bool eventually(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QStringList emptyRow() {
    QStringList row;
    for (int i = 0; i < recent_symbols::kRowLength; ++i) row << QString();
    return row;
}

// The pad against a module-side server that records every request and, as
// the module does, answers each "commit" typed (or, when `typing` is off,
// not typed). The server publishes its port in the test program's temporary
// home, where the pad's link finds it.
class SymbolPad : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(QString::fromStdString(storeFile()));
        UseSymbolConf::instance()->initalizeConf();
        server.setServerFlag("wenlora");
        module.setOnEach([this](ImeParamsBody& body) {
            if (body.command != "commit") return;
            ImeParamsBody answer = typing ? typing::typedAnswer(body, body.clientname)
                                          : typing::notTypedAnswer(body, body.clientname, "focus moved");
            server.AsyncSendData(answer);
        });
        server.setNotify(&module);
        ASSERT_EQ(server.initalize(), 0);
        start();
    }
    void TearDown() override {
        window.reset();
        server.destroy();
    }

    void start() { window.reset(new MainWindow()); }
    // Closing with the close button saves the row; then the next start.
    void closeAndRestart() {
        window->findChild<QPushButton*>("SymbolCancel")->click();
        start();
    }
    static std::string storeFile() { return std::string(getenv("HOME")) + "/.config/wenlora/usersymbol.bin"; }

    QPushButton* symbolButton(const char* page, int row, int column) {
        auto* grid = window->findChild<SpecialSymbol*>(page)->findChild<QGridLayout*>("gridLayout");
        if (!grid) return nullptr;
        return qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget());
    }
    // Waits until the recent row starts with `texts` (the module's answers
    // reach the pad a moment after the clicks).
    bool rowStartsWith(const QStringList& texts) {
        return eventually([&] { return window->recentRowTexts().mid(0, texts.size()) == texts; });
    }
    QPushButton* recentButton(int column) {
        return window->findChild<QPushButton*>(QString("RectSymBtn1_%1").arg(column));
    }
    void pressCategory(const char* label) {
        QTest::mousePress(window->findChild<TableStyleLabel*>(label), Qt::LeftButton);
    }
    // The texts of the "commit" requests the module received, in order.
    std::vector<std::string> commits(size_t atLeast) {
        EXPECT_TRUE(module.waitFor(atLeast)) << "fewer than " << atLeast << " requests";
        std::vector<std::string> texts;
        for (const ImeParamsBody& body : module.bodies()) {
            EXPECT_EQ(body.clientname, "wenloraSpecificSymbol");
            EXPECT_EQ(body.command, "commit");
            EXPECT_EQ(body.params.size(), 2u) << "the symbol and when it was clicked";
            EXPECT_NE(body.param(typing::kParamActedAt), nullptr);
            EXPECT_TRUE(body.data.empty());
            EXPECT_FALSE(body.response);
            texts.push_back(body.param("str") ? *body.param("str") : "<no str>");
        }
        return texts;
    }

    std::atomic<bool> typing{true};
    RecordingNotify module;
    ImeGrpcSvrRstMgr server;
    std::unique_ptr<MainWindow> window;
};

TEST_F(SymbolPad, AClickCommitsTheSymbolAndPutsItFirstInTheRecentRow) {
    symbolButton("bdfhWidget", 0, 0)->click();  // ，
    symbolButton("bdfhWidget", 0, 11)->click();  // ……
    symbolButton("bdfhWidget", 0, 11)->click();
    EXPECT_EQ(commits(3), (std::vector<std::string>{"，", "……", "……"}));
    EXPECT_TRUE(rowStartsWith({QString::fromUtf8("……"), QString::fromUtf8("，"), ""}))
        << "the second click of a symbol leaves the row as it was";

    recentButton(1)->click();  // ， from the recent row
    recentButton(5)->click();  // empty: nothing
    symbolButton("bdfhWidget", 10, 1)->click();  // &
    EXPECT_EQ(commits(5), (std::vector<std::string>{"，", "……", "……", "，", "&"}));
    EXPECT_TRUE(rowStartsWith({"&&", QString::fromUtf8("，"), QString::fromUtf8("……")}));
}

// The caption "最近使用" sits just above the recent row: the row's cells
// (their top border) must start below it, not across its text.
TEST_F(SymbolPad, RecentRowStartsBelowItsCaption) {
    window->show();
    QWidget* central = window->centralWidget();
    auto* caption = window->findChild<QLabel*>("label_4");
    ASSERT_NE(caption, nullptr);
    ASSERT_EQ(caption->text(), "最近使用");
    for (int column : {0, recent_symbols::kRowLength - 1}) {
        QPushButton* cell = recentButton(column);
        ASSERT_NE(cell, nullptr);
        EXPECT_GT(cell->mapTo(central, QPoint(0, 0)).y(), caption->geometry().bottom()) << column;
        EXPECT_GE(cell->height(), 30) << column;
    }
}

TEST_F(SymbolPad, TheCloseButtonSavesTheRowForTheNextStart) {
    symbolButton("bdfhWidget", 10, 1)->click();  // &
    symbolButton("bdfhWidget", 1, 0)->click();   // ,
    ASSERT_TRUE(rowStartsWith({",", "&&"}));
    closeAndRestart();
    EXPECT_EQ(readFile(storeFile()), "[usesymbol]\nsymbols=\", &\"\n");
    EXPECT_EQ(window->recentRowTexts().mid(0, 3), (QStringList{",", "&&", ""}));
    EXPECT_EQ(recentButton(1)->text(), "&&") << "shown as one ampersand";

    // Ending the pad other than by its close button saves the row too.
    recentButton(1)->click();
    ASSERT_TRUE(rowStartsWith({"&&", ","}));
    window.reset();
    start();
    EXPECT_EQ(window->recentRowTexts().mid(0, 2), (QStringList{"&&", ","}));

    window->findChild<QPushButton*>("SymbolClear")->click();
    EXPECT_EQ(window->recentRowTexts(), emptyRow());
    closeAndRestart();
    EXPECT_EQ(readFile(storeFile()), "[usesymbol]\nsymbols=\n");
    EXPECT_EQ(window->recentRowTexts(), emptyRow());
}

TEST_F(SymbolPad, TheRowIsSavedSoonAfterAChangeAndWhenAQuitSignalEndsThePad) {
    symbolButton("bdfhWidget", 0, 0)->click();  // ，
    symbolButton("bdfhWidget", 1, 0)->click();  // ,
    ASSERT_TRUE(rowStartsWith({",", QString::fromUtf8("，")}));
    QTimer& soon = window->recentSaveTimer();
    ASSERT_TRUE(soon.isActive()) << "clicks in quick succession are saved once, a moment later";
    soon.start(0);
    ASSERT_TRUE(eventually([&] { return !soon.isActive(); }));
    EXPECT_EQ(readFile(storeFile()), "[usesymbol]\nsymbols=\", \xef\xbc\x8c\"\n");

    // A logout ends the pad with SIGTERM right after a click.
    symbolButton("bdfhWidget", 0, 1)->click();  // 、
    ASSERT_TRUE(rowStartsWith({QString::fromUtf8("、")}));
    {
        QuitOnSignals quitOnSignals;
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        QCoreApplication::exec();  // returns instead of the process being killed
    }
    window.reset();
    EXPECT_EQ(readFile(storeFile()), "[usesymbol]\nsymbols=\"\xe3\x80\x81 , \xef\xbc\x8c\"\n");
}

TEST_F(SymbolPad, AFailedSaveIsShownOnTheRecentRowCaption) {
    QDir().mkpath(QString::fromStdString(storeFile()));  // a folder where the file should be
    UseSymbolConf::instance()->initalizeConf();
    start();
    symbolButton("bdfhWidget", 0, 0)->click();
    ASSERT_TRUE(rowStartsWith({QString::fromUtf8("，")}));
    EXPECT_FALSE(window->saveRecentRow());
    EXPECT_TRUE(window->recentSaveFailed());
    EXPECT_EQ(window->findChild<QLabel*>("label_4")->text(), QString::fromUtf8("最近使用（未能保存）"));
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(storeFile())));
    symbolButton("bdfhWidget", 0, 1)->click();
    ASSERT_TRUE(rowStartsWith({QString::fromUtf8("、")}));
    EXPECT_TRUE(window->saveRecentRow());
    EXPECT_EQ(window->findChild<QLabel*>("label_4")->text(), QString::fromUtf8("最近使用"));
}

// Only what was typed is recently used: a symbol the module did not type
// is shown as such and leaves the row alone, from the grid and from the row.
TEST_F(SymbolPad, ASymbolThatWasNotTypedIsShownAsSuchAndNotRecentlyUsed) {
    symbolButton("bdfhWidget", 0, 1)->click();  // 、 typed
    ASSERT_TRUE(rowStartsWith({QString::fromUtf8("、"), ""}));
    typing = false;
    symbolButton("bdfhWidget", 0, 0)->click();  // ，
    ASSERT_TRUE(eventually([&] { return !window->lastNotice().isEmpty(); }));
    EXPECT_TRUE(window->lastNotice().contains(QString::fromUtf8("，"))) << window->lastNotice().toStdString();
    recentButton(1)->click();  // empty: nothing
    symbolButton("bdfhWidget", 0, 2)->click();  // 。
    recentButton(0)->click();  // 、
    ASSERT_EQ(commits(4).size(), 4u);
    typing = true;
    symbolButton("bdfhWidget", 0, 3)->click();  // ？ typed: its answer comes after the others
    ASSERT_TRUE(rowStartsWith({QString::fromUtf8("？")}));
    EXPECT_EQ(window->recentRowTexts().mid(0, 3), (QStringList{QString::fromUtf8("？"), QString::fromUtf8("、"), ""}));
}

TEST_F(SymbolPad, PagesAreBuiltOnFirstSelectionAndKept) {
    EXPECT_EQ(window->currentCategory(), 0);
    EXPECT_EQ(symbolButton("xzxhWidget", 0, 0), nullptr) << "not built before it is chosen";
    QPushButton* firstPunctuation = symbolButton("bdfhWidget", 0, 0);

    pressCategory("label_jppj");
    EXPECT_EQ(window->currentCategory(), 10);
    EXPECT_EQ(symbolButton("jppjwidget", 0, 0)->text(), QString::fromUtf8("あ")) << "日文平假名 is hiragana";
    EXPECT_EQ(window->findChild<TableStyleLabel*>("label_jppj")->styleSheet(),
              "font: 10pt 'Noto Sans';color:#FFFFFF;background-color:#1987F6;");
    EXPECT_EQ(window->findChild<TableStyleLabel*>("label_bdfh")->styleSheet(), "font: 10pt 'Noto Sans';");
    pressCategory("label_jppj");
    EXPECT_EQ(window->currentCategory(), 10);

    pressCategory("label_jppj_2");
    EXPECT_EQ(symbolButton("jppj2widget", 0, 0)->text(), QString::fromUtf8("ア"));
    symbolButton("jppj2widget", 0, 0)->click();
    EXPECT_EQ(commits(1), std::vector<std::string>{"ア"});

    pressCategory("label_bdfh");
    EXPECT_EQ(symbolButton("bdfhWidget", 0, 0), firstPunctuation) << "coming back does not rebuild";
}

TEST_F(SymbolPad, ButtonsShowTheSkinIconsOrATextWhenTheyAreMissing) {
    EXPECT_EQ(window->findChild<QPushButton*>("SymbolCancel")->text(), QString::fromUtf8("×"));
    EXPECT_TRUE(window->findChild<QPushButton*>("SymbolMini")->isHidden());

    const QString skin = icon_name().arg("");
    ASSERT_TRUE(QDir().mkpath(skin));
    for (const char* icon : {"close.svg", "close-red.svg", "symbolclear.svg", "symbolclear-white.svg"})
        ASSERT_TRUE(QFile::copy(QString(SYMBOL_SKIN_DIR "/") + icon, skin + icon));
    start();
    auto* close = window->findChild<QPushButton*>("SymbolCancel");
    EXPECT_TRUE(close->text().isEmpty());
    EXPECT_FALSE(close->icon().isNull());
    QDir(skin).removeRecursively();
}

}  // namespace
