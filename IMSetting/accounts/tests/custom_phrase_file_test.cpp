// usercustom.bin: what the settings program reads from it, what it writes,
// and that the module's own parser reads back exactly the phrases written.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Holds usercustom.bin to one format from three sides: the editor's parser, the store DictFile
// that writes the file, and the module's ParseCustomPhrases. The parameterised cases compare
// parsed rows with expected ones; the DictFile tests compare whole files byte for byte in a
// temporary home. DictFile reads the file when it is made and writes it on a change, so a test
// puts the file in place before it makes the store.
struct ParseCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows there.
    const char* name;
    // Given without the byte order mark, which utf16File puts in front.
    QString text;
    QVector<custom_phrase_format::Line> lines;
};

class CustomPhraseFormat : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CustomPhraseFormat, ReadsEveryLineAsTheEditorShowsIt) {
    const auto lines = custom_phrase_format::parse(utf16File(GetParam().text));
    // The sizes are compared with ASSERT first, since the loop indexes both lists.
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].key, GetParam().lines[i].key) << i;
        EXPECT_EQ(lines[i].number, GetParam().lines[i].number) << i;
        EXPECT_EQ(lines[i].value, GetParam().lines[i].value) << i;
    }
}

// A line is split at its first = and then at the first comma after it, so later ones belong to the
// phrase: ab=3,a=b gives ab, 3 and a=b. Without a comma the text after = is dropped, as with
// abc=5. A last LF ends its line and starts no new one, but an empty line in the middle counts as
// an empty row.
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
    // A file that cannot be opened gives no bytes at all, which differs from an empty store, whose
    // file still has the two bytes of the mark.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // Drops the last part of the path, the file name, to get the folder.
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
    // The arguments are key, phrase and position, while the line has the position before the
    // phrase: nh=1,你好.
    store.addUserDict("nh", "你好", "1");
    store.addUserDict("bq", "😀 表情", "12");     // beyond U+FFFF: a surrogate pair
    store.addUserDict("dz", "北京市,海淀区=中关村", "99");

    const QByteArray bytes = fileBytes(phraseFile(home));
    // The parser takes the size in bytes, not in characters.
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
    // QString counts UTF-16 code units, so the emoji counts as two. The line of bq is 12 units
    // long with its LF, thus 24 bytes.
    EXPECT_EQ(bytes.size(), 2 + 2 * lines.size());
}

TEST(DictFile, AnEmptyStoreIsTheMarkAlone) {
    TempHome home;
    // The store starts with one row, so that deleting it makes the store write an empty list.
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
    // The row of the first line has an empty key, and the 5 of abc=5 was already lost in reading,
    // so both come out without number and phrase. The CR of the last line is gone too.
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
    // The new serial is 4, one past the highest given, although two rows are left. Counting rows
    // would give 3, which c still has.
    EXPECT_EQ(store.addUserDict("d", "w", "4"), 4);
    // Serial 3 still finds c, now the second row. The arguments are key, phrase, position and
    // serial.
    store.updateUserDict("c", "zz", "5", "3");
    EXPECT_EQ(fileBytes(phraseFile(home)), utf16File("a=1,x\nc=5,zz\nd=4,w\n"));

    store.refresh();
    rows = *store.getUserDict();
    ASSERT_EQ(rows.size(), 3);
    // The refresh numbers the rows from 1 again, so d goes from 4 to 3. Serials remembered from
    // before it no longer fit.
    EXPECT_EQ(rows[2].serial, "3");
    EXPECT_EQ(rows[2].key, "d");
}

TEST(DictFile, AMissingFileGivesNoRowsAndTheFirstPhraseCreatesIt) {
    TempHome home;
    DictFile store;
    EXPECT_TRUE(store.getUserDict()->isEmpty());
    // A refresh without a file must not stop the store from saving afterwards.
    store.refresh();
    EXPECT_EQ(store.addUserDict("nh", "你好", "1"), 1);
    EXPECT_EQ(fileBytes(phraseFile(home)), utf16File("nh=1,你好\n"));
}

mode_t modeOf(const QString& path) {
    // The mask leaves out the file type. When stat fails the result is 07777, which matches none
    // of the modes expected in these tests.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

QStringList keysOf(DictFile& store) {
    QStringList keys;
    for (const UserDict& row : *store.getUserDict()) keys << row.key;
    return keys;
}

// A file that exists but cannot be read (left by a program run with sudo, or
// a folder in its place) is never replaced by the phrases of an empty list;
// a save that fails (a read-only folder) leaves the rows as the file holds
// them. Adding, editing and deleting alike.
TEST(DictFile, AChangeThatCannotBeSavedIsTakenBackAndTheFileKept) {
    const QByteArray stored = utf16File("ab=1,甲\ncd=2,乙\n");
    const struct {
        // Also compared as text near the end of the loop, so change both together.
        const char* name;
        // Makes the fault: the file's path and its folder.
        void (*fault)(const QString& file, const QString& folder);
        // The keys shown once the store is made, and again after a failed change. Empty where the
        // file cannot be read.
        QStringList keysShown;
        DictFile::SaveResult result;
    } cases[] = {
        {"a folder in the file's place",
         [](const QString& file, const QString&) { ASSERT_TRUE(wenlora::testing::makeUnwritable(file.toStdString())); },
         {}, DictFile::SaveResult::Unreadable},
        {"a file no one may read",
         [](const QString& file, const QString&) { ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0); },
         {}, DictFile::SaveResult::Unreadable},
        {"a read-only folder",
         [](const QString&, const QString& folder) {
             // The folder can still be searched and the file in it keeps its own mode, so reading
             // works. The save fails because it needs to change the folder's entries.
             ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
         },
         {"ab", "cd"}, DictFile::SaveResult::Unwritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString file = phraseFile(home);
        const QString folder = QFileInfo(file).absolutePath();
        // The order matters: the file is written while that is still possible, then the fault is
        // made, and the store comes last so that it meets the fault when it first reads.
        writeBytes(file, stored);
        c.fault(file, folder);
        // Permission bits do not hold back a process running as root, so the chmod cases mean
        // something only while the checks apply to this process.
        wenlora::testing::ScopedPermissionChecks checks;
        ASSERT_TRUE(checks.ok());
        DictFile store;
        EXPECT_EQ(keysOf(store), c.keysShown);

        store.addUserDict("ef", "丙", "3");
        EXPECT_EQ(store.lastSave(), c.result);
        EXPECT_EQ(keysOf(store), c.keysShown);
        // Without rows there is no serial to edit or delete. The other case tries both, and each
        // must leave the two keys as they were.
        if (!c.keysShown.isEmpty()) {
            store.updateUserDict("xy", "丁", "4", "1");
            EXPECT_EQ(keysOf(store), c.keysShown);
            store.deleteUserDict("2");
            EXPECT_EQ(keysOf(store), c.keysShown);
            EXPECT_EQ(store.lastSave(), c.result);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // Leaves out the case with a folder in the file's place, which has no bytes to compare.
        if (QFileInfo(file).isFile()) {
            // Read before the mode is set below: a failed save must not have changed it, so 0 is
            // expected in the unreadable case and nowhere else.
            EXPECT_EQ(modeOf(file) == 0, std::string(c.name) == "a file no one may read");
            ::chmod(QFile::encodeName(file).constData(), 0600);
            EXPECT_EQ(fileBytes(file), stored) << "the file is as it was";
        }
    }
}

// A file its owner may not read that this process can read all the same
// (it runs as root) is written back readable by its owner: the module,
// running as the user, must read it too.
TEST(DictFile, AFileIsWrittenReadableByItsOwner) {
    TempHome home;
    const QString file = phraseFile(home);
    writeBytes(file, utf16File("ab=1,甲\n"));
    // Group and others may read, the owner may not.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0044), 0);
    if (!QFileInfo(file).isReadable()) GTEST_SKIP() << "needs a process that may read any file";
    DictFile store;
    store.addUserDict("cd", "乙", "2");
    EXPECT_EQ(store.lastSave(), DictFile::SaveResult::Saved);
    // This is 0044 with reading and writing for the owner, 0600, added.
    EXPECT_EQ(modeOf(file), 0644u);
    // The first line is still there, so the store had read the file before it wrote.
    EXPECT_EQ(fileBytes(file), utf16File("ab=1,甲\ncd=2,乙\n"));
}

}  // namespace
