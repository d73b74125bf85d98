// The category-dictionary browser: installing through the list, recording
// the dictionary, and the messages that reach the module.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include "ImeGrpcSvrRstMgr.h"
#include "RecordingNotify.h"
#include "accounts_test_support.h"
#include "appconfiguration.h"
#include "celldictdialog.h"
#include "celltable.h"
#include "temp_home.h"

using accounts_test::child;
using accounts_test::waitUntil;

namespace {

// The link of the process starts with the first browser and reads HOME and
// the service folder from then on: both are set once, before any case runs.
class BrowserWorld : public ::testing::Environment {
public:
    // Seeds four dictionaries, two under numbered categories and two under areas, then starts the
    // server that stands in for the module. The receiver is set before initalize(), so it is in
    // place when the server starts.
    void SetUp() override {
        service = std::make_unique<wenlora::testing::TempDir>("wenlora-service");
        ::setenv("WENLORA_SERVICE_DIR", service->path().c_str(), 1);
        ASSERT_TRUE(accounts_test::seedCatalogue(service->path(), {{"1001", "地理名词", "12", "北京\t1\n上海\t1\n"},
                                                                   {"1002", "美食词汇", "8", "火锅\t1\n"},
                                                                   {"1003", "北京地名", "area:beijing", "故宫\t1\n"},
                                                                   {"1004", "上海地名", "area:shanghai", "外滩\t1\n"}}));
        server = std::make_unique<ImeGrpcSvrRstMgr>();
        server->setServerFlag("wenlora");
        server->setNotify(&module);
        ASSERT_EQ(server->initalize(), 0);
    }
    // Members are destroyed in reverse order, `module` before `server`, so the server is shut down
    // here while the receiver it was given still exists.
    void TearDown() override { server->destroy(); }

    std::unique_ptr<wenlora::testing::TempDir> service;
    std::unique_ptr<ImeGrpcSvrRstMgr> server;
    RecordingNotify module;
};

// GoogleTest owns and deletes the environment; this pointer only lets the tests reach the recorded
// messages.
BrowserWorld* world = static_cast<BrowserWorld*>(::testing::AddGlobalTestEnvironment(new BrowserWorld));

QString folder() { return QDir::homePath() + "/.config/wenlora/celldcits/"; }
QString parked() { return QDir::homePath() + "/.config/wenlora/celldcits.bak/"; }

// A file that cannot be opened reads as "<missing>", so it cannot be mistaken for an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT_TRUE leaves this helper only, the calling test goes on. The file is closed on
// return, so the bytes are written by the time the caller looks.
void writeDict(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty string when the list has no entry for the id, otherwise a number and the name,
// such as "2,地理名词".
QString installedValue(const QString& id) {
    QSettings file(AppConfiguration::settingsFilePath(), QSettings::IniFormat);
    return file.value("celldict_set/" + id).toString();
}

void click(CellTable* table, int row, int column) {
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(row, column)).center());
}

// The messages the module got after the first `from`.
std::vector<ImeParamsBody> receivedSince(size_t from, size_t count) {
    // The result holds everything after `from` and can be longer than `count`, so tests that
    // expect an exact number check the size as well.
    EXPECT_TRUE(world->module.waitFor(from + count));
    const std::vector<ImeParamsBody> all = world->module.bodies();
    return std::vector<ImeParamsBody>(all.begin() + static_cast<long>(from), all.end());
}

// Each case gets a new dialog, but the home, the service and the server are shared by the whole
// run. SetUp therefore empties both dictionary folders and the installed list, which an earlier
// case may have filled. The recorded messages are not reset, so tests note the count first and
// look only at what follows.
class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(folder()).removeRecursively();
        QDir(parked()).removeRecursively();
        QSettings(AppConfiguration::settingsFilePath(), QSettings::IniFormat).remove("celldict_set");
        table = child<CellTable>(browser, "tableWidget");
        categories = child<QComboBox>(browser, "comboBox");
        areas = child<QComboBox>(browser, "comboBox_2");
    }
    CellDictDialog browser;
    // These three point at children of `browser`, which owns them.
    CellTable* table;
    QComboBox* categories;
    QComboBox* areas;
};

TEST_F(Browser, InstallingRecordsTheDictionaryAndAsksTheModuleToLoadIt) {
    browser.setValue({});
    browser.show();
    // The category shown first holds one dictionary, 1001, and it is in row 1; that is why clicks
    // and checks use index 1.
    ASSERT_EQ(table->rowCount(), 2);
    const size_t before = world->module.count();
    click(table, 1, 2);
    // Checked before waitUntil runs the event loop, so the click itself has to set this text.
    EXPECT_EQ(table->item(1, 2)->text(), "正在下载...");
    ASSERT_TRUE(waitUntil([&] { return table->item(1, 2)->text() == "已安装"; }));

    EXPECT_EQ(installedValue("1001"), "2,地理名词");
    QFile file(folder() + "1001.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "北京\t1\n上海\t1\n");

    const auto sent = receivedSince(before, 1);
    EXPECT_EQ(sent[0].clientname, "wenloraSpecificThesaurus");
    EXPECT_EQ(sent[0].command, "addRes");
    EXPECT_EQ(sent[0].data, (folder() + "1001.bin").toStdString());
    EXPECT_TRUE(sent[0].params.empty()) << "the file is there: no id, the module loads it";

    // Going to another category and back fills the list anew, so the text must come from what the
    // browser remembers and not from the old row.
    categories->setCurrentIndex(2);
    categories->setCurrentIndex(0);
    EXPECT_EQ(table->item(1, 2)->text(), "已安装") << "known as installed without reopening";
}

// The download of 1001 starts from row 1, then the category changes and row 1 shows 1003. The
// later reports must be matched by dictionary, not by row number alone.
TEST_F(Browser, AStatusForAListNoLongerShownChangesNoRowButStillInstalls) {
    browser.setValue({});
    browser.show();
    click(table, 1, 2);
    categories->setCurrentIndex(1);  // 地理信息: the areas
    EXPECT_TRUE(areas->isVisible());
    ASSERT_EQ(areas->count(), 2);
    // The part after the colon becomes the item's data: "area:beijing" in the seed gives
    // "beijing".
    EXPECT_EQ(areas->itemData(0).toString(), "beijing");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), "北京地名");
    // The row no longer shows 1001, so the entry in the settings file is what tells that the
    // installation is done.
    ASSERT_TRUE(waitUntil([&] { return !installedValue("1001").isEmpty(); }));
    EXPECT_EQ(table->item(1, 2)->text(), "下载") << "the area's row is not the dictionary downloaded";

    areas->setCurrentIndex(1);
    EXPECT_EQ(table->item(1, 0)->text(), "上海地名");
    categories->setCurrentIndex(3);
    EXPECT_FALSE(areas->isVisible());
}

// The chooser and the list must agree after a reopening: a reset of only one of them would show
// the first area above the dictionaries of the second.
TEST_F(Browser, ReopeningStartsTheAreasAtTheFirstAgain) {
    browser.setValue({});
    browser.show();
    categories->setCurrentIndex(1);
    areas->setCurrentIndex(1);
    ASSERT_EQ(table->item(1, 0)->text(), "上海地名");
    browser.hide();

    browser.setValue({});  // what the main window does before each opening
    browser.show();
    EXPECT_FALSE(areas->isVisible());
    categories->setCurrentIndex(1);
    EXPECT_EQ(areas->currentIndex(), 0);
    EXPECT_EQ(table->item(1, 0)->text(), "北京地名") << "the list is that of the area the chooser shows";
}

// The last argument asks for the id to be sent as a parameter. With addRes, true sends id "12" and
// false sends none; with delRes none is sent even for true. The refused id adds no message, so
// four calls give three.
TEST_F(Browser, NotifyServerSendsThePathAndDeletesFirstForDelRes) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    QFile kept(folder() + "12.bin");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("dictionary");
    kept.close();

    const size_t before = world->module.count();
    browser.notifyServer("12", "addRes", true);
    browser.notifyServer("12", "addRes", false);
    browser.notifyServer("../12", "delRes", false);  // refused: nothing deleted or sent
    EXPECT_TRUE(QFile::exists(folder() + "12.bin")) << "addRes leaves the file alone";
    browser.notifyServer("12", "delRes", true);
    // Checked without waiting: the file goes during the call, while the messages are awaited
    // further down.
    EXPECT_FALSE(QFile::exists(folder() + "12.bin"));

    const auto sent = receivedSince(before, 3);
    ASSERT_EQ(sent.size(), 3u);
    const std::string path = (folder() + "12.bin").toStdString();
    EXPECT_EQ(sent[0].command, "addRes");
    ASSERT_NE(sent[0].param("id"), nullptr);
    EXPECT_EQ(*sent[0].param("id"), "12");
    EXPECT_EQ(sent[1].command, "addRes");
    EXPECT_TRUE(sent[1].params.empty());
    EXPECT_EQ(sent[2].command, "delRes");
    EXPECT_TRUE(sent[2].params.empty());
    for (const ImeParamsBody& body : sent) {
        EXPECT_EQ(body.clientname, "wenloraSpecificThesaurus");
        EXPECT_EQ(body.data, path);
        EXPECT_FALSE(body.response);
    }
}

// A listed dictionary counts as installed only when its file exists. The same list is set twice,
// and the file written in between turns the button text from 下载 to 已安装; its content plays no part.
TEST_F(Browser, AListedDictionaryWithoutItsFileCanBeDownloadedAgain) {
    const QVector<UserDict> listed = {UserDict{"1001", "地理名词", "2", "1"}};
    browser.setValue(listed);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 2)->text(), "下载");

    writeDict(folder() + "1001.bin", "dictionary");
    browser.setValue(listed);
    EXPECT_EQ(table->item(1, 2)->text(), "已安装");
}

TEST_F(Browser, AReplacedListSetsFilesAsideAndBringsThemBackOrFetchesThem) {
    writeDict(folder() + "12.bin", "kept");
    // 1002 is in the list and 1001 is not, so of the two files fetched below the first stays in
    // folder() and the second ends in parked(). The temporary QSettings writes its change when it
    // is destroyed at the end of the statement.
    QSettings(AppConfiguration::settingsFilePath(), QSettings::IniFormat)
        .setValue("celldict_set/1002", QString("1,美食词汇"));
    const size_t before = world->module.count();

    browser.setAside("12");
    EXPECT_FALSE(QFile::exists(folder() + "12.bin")) << "not loaded at the next start";
    EXPECT_EQ(contents(parked() + "12.bin"), "kept");
    // The catalogue has no dictionary 12, so the bytes "kept" can only come from the copy set
    // aside.
    browser.bringBack(UserDict{"12", "kept", "1", "1"});
    EXPECT_EQ(contents(folder() + "12.bin"), "kept");
    EXPECT_FALSE(QFile::exists(parked() + "12.bin"));

    // No copy anywhere: fetched from the service, whether or not the module
    // runs. One that left the list again meanwhile ends up aside.
    browser.bringBack(UserDict{"1002", "美食词汇", "1", "1"});
    browser.bringBack(UserDict{"1001", "地理名词", "2", "1"});
    // The three messages are delRes and addRes for 12 and addRes for 1002. 1001 sends none, so its
    // file in parked() is the sign that its download is over.
    ASSERT_TRUE(waitUntil([&] { return world->module.count() == before + 3 && QFile::exists(parked() + "1001.bin"); }));
    EXPECT_EQ(contents(folder() + "1002.bin"), "火锅\t1\n");
    EXPECT_FALSE(QFile::exists(folder() + "1001.bin"));
    EXPECT_EQ(installedValue("1002"), "1,美食词汇");
    EXPECT_TRUE(installedValue("1001").isEmpty()) << "the list is the caller's";

    const auto sent = receivedSince(before, 3);
    ASSERT_EQ(sent.size(), 3u);
    const struct {
        const char* command;
        const char* id;
    } expected[] = {{"delRes", "12"}, {"addRes", "12"}, {"addRes", "1002"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].command, expected[i].command) << i;
        EXPECT_EQ(sent[i].data, (folder() + expected[i].id + ".bin").toStdString()) << i;
        EXPECT_TRUE(sent[i].params.empty()) << i << ": the file is in place, the module only loads it";
    }
}

}  // namespace
