// usercustom.bin: what the settings program reads from it, what it writes,
// and that the module's own parser reads back exactly the phrases written.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "accounts_test_support.h"
#include "custom_phrase_format.h"
#include "custom_phrases.h"
#include "dictfile.h"
#include "temp_home.h"

using accounts_test::utf16File;
using wenlora::testing::TempHome;

namespace {

struct ParseCase {
    const char* name;
    QString text;
    QVector<custom_phrase_format::Line> lines;
};

class CustomPhraseFormat : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CustomPhraseFormat, ReadsEveryLineAsTheEditorShowsIt) {
    const auto lines = custom_phrase_format::parse(utf16File(GetParam().text));
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].key, GetParam().lines[i].key) << i;
        EXPECT_EQ(lines[i].number, GetParam().lines[i].number) << i;
        EXPECT_EQ(lines[i].value, GetParam().lines[i].value) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CustomPhraseFormat,
    ::testing::Values(ParseCase{"OnlyMark", "", {}},
                      ParseCase{"Plain", "nh=1,你好\n", {{"nh", "1", "你好"}}},
                      ParseCase{"NoEquals", "abc\n", {{"", "", ""}}},
                      ParseCase{"NoComma", "abc=5\n", {{"abc", "", ""}}},
                      ParseCase{"CommasInPhrase", "ab=3,x,y\n", {{"ab", "3", "x,y"}}},
                      ParseCase{"EqualsInPhrase", "ab=3,a=b\n", {{"ab", "3", "a=b"}}},
                      ParseCase{"CrLf", "a=1,x\r\nb=2,y\r\n", {{"a", "1", "x"}, {"b", "2", "y"}}},
                      ParseCase{"LastLineWithoutLf", "a=1,x\nb=2,y", {{"a", "1", "x"}, {"b", "2", "y"}}},
                      ParseCase{"EmptyLineInside", "a=1,x\n\nb=2,y\n", {{"a", "1", "x"}, {"", "", ""}, {"b", "2", "y"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& c) { return c.param.name; });

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(wenlora::testing::makeDirs(path.section('/', 0, -2).toStdString()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString phraseFile(const TempHome& home) {
    return QString::fromStdString(home.home()) + "/.config/wenlora/usercustom.bin";
}

TEST(DictFile, WhatItWritesTheModuleReadsBackUnchanged) {
    TempHome home;
    DictFile store;
    store.addUserDict("nh", "你好", "1");
    store.addUserDict("bq", "😀 表情", "12");     // beyond U+FFFF: a surrogate pair
    store.addUserDict("dz", "北京市,海淀区=中关村", "99");

    const QByteArray bytes = fileBytes(phraseFile(home));
    const CustomPhraseFile read = ParseCustomPhrases(bytes.constData(), static_cast<size_t>(bytes.size()));
    EXPECT_EQ(read.skippedLines, 0u);
    ASSERT_EQ(read.phrases.size(), 3u);
    const struct {
        const char16_t* key;
        const char16_t* phrase;
        int position;
    } expected[] = {{u"nh", u"你好", 1}, {u"bq", u"😀 表情", 12}, {u"dz", u"北京市,海淀区=中关村", 99}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.phrases[i].key, expected[i].key) << i;
        EXPECT_EQ(read.phrases[i].phrase, expected[i].phrase) << i;
        EXPECT_EQ(read.phrases[i].position, expected[i].position) << i;
    }
    // Mark, then 2 bytes per code unit of every line with its LF.
    const QString lines = "nh=1,你好\nbq=12,😀 表情\ndz=99,北京市,海淀区=中关村\n";
    EXPECT_EQ(bytes, utf16File(lines));
    EXPECT_EQ(bytes.size(), 2 + 2 * lines.size());
}

TEST(DictFile, AnEmptyStoreIsTheMarkAlone) {
    TempHome home;
    writeBytes(phraseFile(home), utf16File("a=1,x\n"));
    DictFile store;
    store.deleteUserDict("1");
    EXPECT_EQ(fileBytes(phraseFile(home)), QByteArray("\xFF\xFE", 2));
}

TEST(DictFile, InvalidLinesAreKeptAsRowsAndNeverWrittenEmpty) {
    TempHome home;
    writeBytes(phraseFile(home), utf16File("abc\nabc=5\nok=2,好\r\n"));
    DictFile store;
    ASSERT_EQ(store.getUserDict()->size(), 3);
    store.save();
    EXPECT_EQ(fileBytes(phraseFile(home)), utf16File("=,\nabc=,\nok=2,好\n"));
    const QByteArray bytes = fileBytes(phraseFile(home));
    const CustomPhraseFile read = ParseCustomPhrases(bytes.constData(), static_cast<size_t>(bytes.size()));
    ASSERT_EQ(read.phrases.size(), 1u) << "the module skips what the editor could not make";
    EXPECT_EQ(read.phrases[0].phrase, u"好");
}

TEST(DictFile, SerialsAreNeverReusedUntilARefresh) {
    TempHome home;
    writeBytes(phraseFile(home), utf16File("a=1,x\nb=2,y\nc=3,z\n"));
    DictFile store;
    store.deleteUserDict("2");
    QVector<UserDict> rows = *store.getUserDict();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].serial, "1");
    EXPECT_EQ(rows[1].serial, "3");
    EXPECT_EQ(store.addUserDict("d", "w", "4"), 4);
    store.updateUserDict("c", "zz", "5", "3");
    EXPECT_EQ(fileBytes(phraseFile(home)), utf16File("a=1,x\nc=5,zz\nd=4,w\n"));

    store.refresh();
    rows = *store.getUserDict();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].serial, "3");
    EXPECT_EQ(rows[2].key, "d");
}

TEST(DictFile, AMissingFileGivesNoRowsAndTheFirstPhraseCreatesIt) {
    TempHome home;
    DictFile store;
    EXPECT_TRUE(store.getUserDict()->isEmpty());
    store.refresh();
    EXPECT_EQ(store.addUserDict("nh", "你好", "1"), 1);
    EXPECT_EQ(fileBytes(phraseFile(home)), utf16File("nh=1,你好\n"));
}

TEST(DictFile, AFileThatCannotBeWrittenLeavesTheChangeInTheRowsOnly) {
    TempHome home;
    // A folder in the file's place: every save fails, whatever the rights.
    ASSERT_TRUE(wenlora::testing::makeDirs(phraseFile(home).toStdString()));
    DictFile store;
    EXPECT_EQ(store.addUserDict("b", "y", "2"), 1);
    EXPECT_EQ(store.getUserDict()->size(), 1);
    EXPECT_TRUE(QFileInfo(phraseFile(home)).isDir());
}

}  // namespace
