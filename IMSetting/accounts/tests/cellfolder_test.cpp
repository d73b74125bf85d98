// The installed-dictionary group [celldict_set] of inputmethod.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include "appconfiguration.h"
#include "cellfolder.h"
#include "temp_home.h"

using wenlora::testing::TempHome;
using wenlora::testing::readFile;

namespace {

// Checks how CellFolder reads, changes and rereads its group of the settings file, inside a
// temporary home. Where a test needs stored rows it writes them as raw text first and then makes
// the store, because the rows are already there once the constructor returns. AppConfiguration
// acts as a second writer to the same file. The helpers groupKeys and groupValue read the file
// through a QSettings of their own, so they show what was stored and not what the store holds in
// memory.
std::string settingsPath(const TempHome& home) { return home.home() + "/.config/wenlora/inputmethod.ini"; }

// Non-ASCII characters as QSettings writes them: \x and the code in hex.
std::string escaped(const QString& text) {
    // The characters = and , pass through unchanged, so whole lines can be given. QSettings takes
    // the hex digits after \x as one code, so do not let a non-ASCII character be followed
    // directly by 0-9 or a-f.
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() < 0x7F) {
            out += static_cast<char>(c.unicode());
        } else {
            out += "\\x" + QString::number(c.unicode(), 16).toStdString();
        }
    }
    return out;
}

void writeGroup(const TempHome& home, const std::string& lines) {
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper, not
    // the calling test.
    ASSERT_TRUE(wenlora::testing::makeDirs(home.home() + "/.config/wenlora"));
    ASSERT_TRUE(wenlora::testing::writeFile(settingsPath(home), "[celldict_set]\n" + lines));
}

QStringList groupKeys(const TempHome& home) {
    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    file.beginGroup("celldict_set");
    return file.childKeys();
}

QString groupValue(const TempHome& home, const QString& key) {
    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    // A value stored with unquoted commas is read as a list, and a list of several strings gives
    // an empty string here.
    return file.value("celldict_set/" + key).toString();
}

TEST(CellFolder, NoGroupMeansNoRowsAndTheFolderIsMade) {
    TempHome home;
    CellFolder store;
    EXPECT_TRUE(store.getUserDict()->isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(home.home() + "/.config/wenlora/celldcits")).exists());
    EXPECT_EQ(store.folderPath().toStdString(), home.home() + "/.config/wenlora/celldcits");
}

TEST(CellFolder, RowsComeInTextOrderOfTheIdWithCountAndName) {
    TempHome home;
    // Quoted values stay one string and are split at their first comma: "120,a,b" is count 120 and
    // name a,b. Without quotes QSettings makes a list: 11 has two parts and still gives a row, 12
    // has three and gives none. 13 has no comma, so its row has neither name nor count.
    writeGroup(home,
               "9=\"120,a,b\"\n"
               "10=\"6200,\\x6210\\x8bed\"\n"
               "11=55,unquoted\n"
               "12=1,two,commas\n"
               "13=nocomma\n");
    CellFolder store;
    const QVector<UserDict> rows = *store.getUserDict();
    ASSERT_EQ(rows.size(), 4) << "a value read as a list of three is left out";
    const struct {
        const char* key;
        const char* name;
        const char* count;
    } expected[] = {{"10", "成语", "6200"}, {"11", "unquoted", "55"}, {"13", "", ""}, {"9", "a,b", "120"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].key, expected[i].key) << i;
        EXPECT_EQ(rows[i].value, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_EQ(rows[i].number, expected[i].count) << i;
        EXPECT_EQ(rows[i].serial, QString::number(i + 1)) << i;
    }
}

TEST(CellFolder, DeletingARowRemovesOnlyItsKey) {
    TempHome home;
    // 1004 is read as a list of three and gives no row, yet its key must survive the deletions
    // below.
    writeGroup(home, escaped("1001=\"10,地理=名词\"\n1002=\"20,计算机\"\n1003=\"30,美食\"\n1004=1,a,b\n"));
    CellFolder store;
    // Recorded by the browser after the rows were read (a download that
    // ended after its dialog was closed).
    AppConfiguration browser;
    QMap<QString, QVariant> added{{"1005", QVariant(QString("50,地理名词"))}};
    browser.setCellDicts(added, false);

    // Serial 2 is the row of 1002. Writing back just the rows in memory would lose 1004 and 1005.
    store.deleteUserDict("2");
    EXPECT_EQ(groupKeys(home), QStringList({"1001", "1003", "1004", "1005"}));
    EXPECT_EQ(groupValue(home, "1001"), "10,地理=名词");
    EXPECT_EQ(groupValue(home, "1003"), "30,美食");
    EXPECT_EQ(groupValue(home, "1005"), "50,地理名词");
    EXPECT_NE(readFile(settingsPath(home)).find("1003=\"30,\\x7f8e\\x98df\""), std::string::npos)
        << "written as the module and other programs expect it";

    store.deleteUserDict("1");
    EXPECT_EQ(groupKeys(home), QStringList({"1003", "1004", "1005"}));
    store.refresh();
    // Three keys are left but 1004 has no row. The refresh numbers afresh, so 1005 now has serial
    // 2.
    ASSERT_EQ(store.getUserDict()->size(), 2);
    EXPECT_EQ(store.getUserDict()->at(0).value, "美食");
    EXPECT_EQ(store.getUserDict()->at(1).serial, "2");
}

TEST(CellFolder, SavingKeepsKeysRecordedSinceTheRowsWereRead) {
    TempHome home;
    writeGroup(home, "1001=\"10,a\"\n");
    CellFolder store;
    AppConfiguration browser;
    QMap<QString, QVariant> added{{"1002", QVariant(QString("20,b"))}};
    browser.setCellDicts(added, false);
    // The arguments are id, name, count and serial, while the stored value has the count first:
    // "11,a2".
    store.updateUserDict("1001", "a2", "11", "1");
    EXPECT_EQ(groupKeys(home), QStringList({"1001", "1002"}));
    EXPECT_EQ(groupValue(home, "1001"), "11,a2");
}

TEST(CellFolder, RefreshSeesWhatAnotherWriterRecorded) {
    TempHome home;
    writeGroup(home, "1001=\"10,a\"\n");
    CellFolder store;
    AppConfiguration browser;
    QMap<QString, QVariant> added{{"1002", QVariant(QString("20,新词"))}};
    browser.setCellDicts(added, false);
    store.refresh();
    ASSERT_EQ(store.getUserDict()->size(), 2);
    EXPECT_EQ(store.getUserDict()->at(1).key, "1002");
    EXPECT_EQ(store.getUserDict()->at(1).value, "新词");

    QMap<QString, QVariant> only{{"7", QVariant(QString("1,x"))}};
    // With true the given map replaces the group; with false, as above, it is added to it.
    browser.setCellDicts(only, true);
    store.refresh();
    ASSERT_EQ(store.getUserDict()->size(), 1);
    EXPECT_EQ(store.getUserDict()->at(0).key, "7");
}

}  // namespace
