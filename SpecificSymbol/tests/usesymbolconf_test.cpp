/*
 * Runs the recent-symbol store against a real file under HOME. The cases share the one
 * process-wide store object, so each starts from a deleted folder and a reopened store. Reopening
 * between a save and a load plays the part of a program restart.
 */
#include "usesymbolconf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "temp_home.h"

using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

// The store of the test program's temporary home, emptied before each case.
class RecentStore : public ::testing::Test {
protected:
    // The folder goes first, so the reopened store finds nothing of the case before.
    void SetUp() override {
        QDir(QString::fromStdString(folder())).removeRecursively();
        store()->initalizeConf();
    }
    static UseSymbolConf* store() { return UseSymbolConf::instance(); }
    static std::string folder() { return std::string(getenv("HOME")) + "/.config/wenlora"; }
    static std::string file() { return folder() + "/usersymbol.bin"; }
    // A fresh store object's view, as the next start of the pad sees it.
    static QString loadAfterRestart() {
        store()->initalizeConf();
        return store()->loadUseSymbolsConf();
    }
};

TEST_F(RecentStore, FirstStartIsEmptyAndSavingCreatesTheFile) {
    EXPECT_EQ(store()->path(), file());
    EXPECT_EQ(store()->loadUseSymbolsConf(), "");
    ASSERT_TRUE(store()->saveUseSymbolsConf(QString::fromUtf8("& α ,")));
    EXPECT_EQ(readFile(file()), "[usesymbol]\nsymbols=\"& \xCE\xB1 ,\"\n")
        << "INI text, UTF-8, quoted because of the comma";
}

TEST_F(RecentStore, ValuesComeBackAsSaved) {
    // These rows hold what INI text must quote or escape: separators, a leading @, quotes, a
    // backslash, characters outside ASCII. The empty row comes last, so a save that left the
    // previous row standing would show.
    const QStringList values = {
        ", ; =",
        QString::fromUtf8("@ ＠"),
        "\" \\ &",
        QString::fromUtf8("— ︾ \xEF\xA8\x8C"),
        "",
    };
    for (const QString& value : values) {
        ASSERT_TRUE(store()->saveUseSymbolsConf(value));
        EXPECT_EQ(loadAfterRestart(), value) << value.toStdString();
    }
}

TEST_F(RecentStore, ADamagedFileStartsEmptyAndIsRewrittenWhole) {
    ASSERT_TRUE(wenlora::testing::makeDirs(folder()));
    ASSERT_TRUE(writeFile(file(), std::string("\x01\x02\xff garbage\n[usesymbol\nsymbols=abc\n")));
    EXPECT_EQ(loadAfterRestart(), "");
    ASSERT_TRUE(store()->saveUseSymbolsConf("x y"));
    EXPECT_EQ(loadAfterRestart(), "x y");
}

TEST_F(RecentStore, AFileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(wenlora::testing::makeDirs(file()));  // a folder where the file should be
    // SetUp opened the store before the directory took the file's name, so it is opened again. A
    // directory stops the write even for root, whom permission bits would not.
    store()->initalizeConf();
    EXPECT_EQ(store()->loadUseSymbolsConf(), "");
    EXPECT_FALSE(store()->saveUseSymbolsConf("x"));
}

}  // namespace
