/*
 * Checks AppConfiguration against a real INI file in a temporary home: filling in defaults,
 * keeping the keys of other writers, escaping, and failed saves. Each test makes its TempHome
 * before the AppConfiguration, because the constructor already reads and writes the file. What was
 * stored is then judged from outside, through a fresh QSettings, the raw text or the module's INI
 * reader, and compared with keyCache(). Captured log lines show how many keys were handled and
 * whether a write inserted or updated.
 */
#include "appconfiguration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSettings>
#include <QSignalSpy>

#include "inifile.h"
#include "qt_message_capture.h"
#include "setting_defaults.h"
#include "temp_home.h"

using wenlora::testing::ScopedEnv;
using wenlora::testing::TempHome;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

// Built without AppConfiguration::settingsFilePath(), so comparing the two really tests that
// function. It holds only while XDG_CONFIG_HOME does not lead elsewhere.
std::string settingsPath(const TempHome& home) {
    return home.home() + "/.config/wenlora/inputmethod.ini";
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper, and
// the calling test goes on.
void writeSettings(const TempHome& home, const std::string& text) {
    ASSERT_TRUE(wenlora::testing::makeDirs(home.home() + "/.config/wenlora"));
    ASSERT_TRUE(writeFile(settingsPath(home), text));
}

TEST(AppConfiguration, FirstStartWritesEveryDefault) {
    TempHome home;
    QtMessageCapture log;
    AppConfiguration config;

    // The size of the table is pinned: a new default changes this number, the other counts of 42
    // in these tests, and the 44 in the next test.
    ASSERT_EQ(settingDefaults().size(), 42);
    EXPECT_EQ(AppConfiguration::settingsFilePath().toStdString(), settingsPath(home));
    EXPECT_EQ(log.startingWith("not found key=").size(), 42);
    EXPECT_EQ(log.startingWith("not found key=").first(),
              "not found key=common/input_mode from ini, insert new value=1");
    EXPECT_EQ(config.keyCache().size(), 42);

    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    for (const SettingDefault& d : settingDefaults()) {
        // toString() brings both sides to one form: a default may be the boolean false, while INI
        // text gives back the string "false".
        EXPECT_EQ(file.value(d.key).toString(), d.value.toString()) << d.key.toStdString();
        EXPECT_EQ(config.keyCache()[d.key].toString(), d.value.toString()) << d.key.toStdString();
    }
    const std::string text = readFile(settingsPath(home));
    // The raw text is checked as well, because a reader without QVariant depends on the plain
    // words false and true with the line end right behind them.
    EXPECT_NE(text.find("pen_lifting_screen_enable=false\n"), std::string::npos);
    EXPECT_NE(text.find("speech_shortcut_enable=true\n"), std::string::npos);
}

TEST(AppConfiguration, KeysAlreadyThereAndOtherWritersKeysSurvive) {
    TempHome home;
    writeSettings(home, "[common]\nenzh=1\ninput_mode=2\nprint_decoding_log=true\n");
    AppConfiguration config;
    // Of the three keys in the prepared file only input_mode is also a default, so 42 defaults
    // plus enzh and print_decoding_log make 44.
    EXPECT_EQ(config.keyCache().size(), 44);
    EXPECT_EQ(config.keyCache()["common/input_mode"].toString(), "2");
    EXPECT_EQ(config.keyCache()["common/enzh"].toString(), "1");

    // Another program adds a key after this instance read the file; the next
    // write here must keep it, and say it updates a key the file now has.
    {
        // The inner scope destroys this object, and its destructor writes the pending changes to
        // the file before config saves again.
        QSettings other(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
        other.setValue("common/candidate_column_style", "1");
        other.setValue("user_info/auto_sync_userdict_enable", false);
    }
    // Capturing starts only now, so log.all() holds the lines of the next two writes and none from
    // the defaults the constructor filled in.
    QtMessageCapture log;
    EXPECT_EQ(config.writeConfigurationByNode("common/candidate_column_style", "0"), 0);
    EXPECT_EQ(config.writeConfigurationByNode("phonetic/phonetic_habit", "2"), 0);
    EXPECT_EQ(log.all(), QStringList({
        "found key=common/candidate_column_style from ini, update new value=0",
        "found key=phonetic/phonetic_habit from ini, update new value=2"}));

    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    EXPECT_EQ(file.value("common/enzh").toString(), "1");
    EXPECT_EQ(file.value("common/print_decoding_log").toString(), "true");
    EXPECT_EQ(file.value("user_info/auto_sync_userdict_enable").toString(), "false");
    EXPECT_EQ(file.value("phonetic/phonetic_habit").toString(), "2");
    EXPECT_FALSE(config.keyCache().contains("user_info/auto_sync_userdict_enable"))
        << "the cache learns other writers' keys only on reload";
    config.reload();
    EXPECT_EQ(config.keyCache()["user_info/auto_sync_userdict_enable"].toString(), "false");
}

TEST(AppConfiguration, FileFollowsTheXdgConfigFolder) {
    TempHome home;
    wenlora::testing::TempDir elsewhere;
    {
        // The path follows the environment at the time of the call: an absolute folder is used as
        // given, and the relative one further down falls back to .config in the home folder.
        ScopedEnv xdg("XDG_CONFIG_HOME", elsewhere.path());
        AppConfiguration config;
        EXPECT_EQ(config.settings()->fileName().toStdString(),
                  elsewhere.path() + "/wenlora/inputmethod.ini");
        EXPECT_TRUE(wenlora::testing::fileExists(elsewhere.path() + "/wenlora/inputmethod.ini"));
    }
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(AppConfiguration::settingsFilePath().toStdString(), settingsPath(home))
        << "a relative XDG_CONFIG_HOME is ignored";
}

TEST(AppConfiguration, CategoryDictionariesAreEscapedAndReadBack) {
    TempHome home;
    QMap<QString, QVariant> first{{"12345", QString::fromUtf8("6200,成语")},
                                  {"9", QString::fromUtf8("10,a=b \"c\"")}};
    {
        AppConfiguration config;
        config.setCellDicts(first, false);
        // setCellDicts() writes the file without adding to this instance's cache; the entry
        // appears only in an instance that loads the file later.
        EXPECT_FALSE(config.keyCache().contains("celldict_set/12345"));
    }
    const std::string text = readFile(settingsPath(home));
    EXPECT_NE(text.find("[celldict_set]\n"), std::string::npos);
    // The comma makes Qt put the value in quotes, and the two characters U+6210 and U+8BED are
    // written as \x escapes. In the next check the inner quotes get a backslash.
    EXPECT_NE(text.find("12345=\"6200,\\x6210\\x8bed\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("9=\"10,a=b \\\"c\\\"\"\n"), std::string::npos) << text;

    AppConfiguration again;
    EXPECT_EQ(again.keyCache()["celldict_set/12345"].toString(), QString::fromUtf8("6200,成语"));
    QMap<QString, QVariant> replacement{{"777", "1,x"}};
    again.setCellDicts(replacement, true);
    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    file.beginGroup("celldict_set");
    // With true as second argument the group is replaced: 12345 and 9 are gone and only the new
    // entry is left.
    EXPECT_EQ(file.childKeys(), QStringList({"777"}));
}

// The module reads the same file with the INI library: raw text after "=",
// no quotes removed, no escapes undone, and rewrites it whole.
TEST(AppConfiguration, ModuleReadsWhatQtWroteAndQtReadsTheModulesRewrite) {
    TempHome home;
    writeSettings(home, "# written by the module\n[common]\nenzh=1\n");
    {
        AppConfiguration config;
        config.writeConfigurationByNode("phonetic/fuzzy_syllables", "101000001");
        config.writeConfigurationByNode("shortcut/full_half_angle_enable", false);
        QMap<QString, QVariant> dicts{{"12345", QString::fromUtf8("6200,成语")}};
        config.setCellDicts(dicts, false);
    }

    // Loaded after the scope above has destroyed config, so nothing its QSettings still held back
    // is missing from the file.
    inifile::IniFile module;
    ASSERT_EQ(module.Load(settingsPath(home)), 0);
    for (const SettingDefault& d : settingDefaults()) {
        // Splits at the first slash: "common/input_mode" gives the group "common" and the key
        // "input_mode".
        const std::string group = d.key.section('/', 0, 0).toStdString();
        const std::string key = d.key.section('/', 1).toStdString();
        std::string value;
        ASSERT_EQ(module.GetStringValue(group, key, &value), 0) << d.key.toStdString();
        // The value is a list joined by semicolons. The INI library hands back the quotes Qt put
        // round it, so it is compared with them and skips the plain comparison below.
        if (d.key == "common/conflict_name") {
            EXPECT_EQ(value, "\"" + d.value.toString().toStdString() + "\"") << "Qt quotes a ';'";
            continue;
        }
        // Compared with what Qt reads from the file now, not with the default, because the writes
        // above may have replaced a default.
        QSettings qt(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
        EXPECT_EQ(value, qt.value(d.key).toString().toStdString()) << d.key.toStdString();
    }
    // -1 here and true below differ from the expected 5 and false, so a read that leaves its
    // variable untouched fails the check.
    int number = -1;
    module.GetIntValue("common", "preliminary_word_num", &number);
    EXPECT_EQ(number, 5);
    bool on = true;
    module.GetBoolValue("shortcut", "full_half_angle_enable", &on);
    EXPECT_FALSE(on);

    // The module's toggle rewrites the whole file; everything Qt wrote reads
    // back unchanged, the escaped name included.
    module.SetIntValue("common", "enzh", 2);
    ASSERT_EQ(module.Save(), 0);
    // Within one process QSettings keeps a parsed copy of a file and reads it again when the size
    // or time stamp differs. A change such as enzh=1 to enzh=2 can leave the size as it was, so
    // the time stamp has to move.
    ASSERT_TRUE(wenlora::testing::touchLater(settingsPath(home)));
    AppConfiguration after;
    EXPECT_EQ(after.keyCache()["common/enzh"].toString(), "2");
    EXPECT_EQ(after.keyCache()["phonetic/fuzzy_syllables"].toString(), "101000001");
    // Relies on common/conflict_name being entry 4 of the default table; reordering the table
    // breaks this check.
    EXPECT_EQ(after.keyCache()["common/conflict_name"].toString(),
              settingDefaults()[4].value.toString());
    EXPECT_EQ(after.keyCache()["celldict_set/12345"].toString(), QString::fromUtf8("6200,成语"));
}

// A save the file does not take keeps nothing: the cache shows what is
// stored, the failure is returned and signalled, and the refused value is
// not written later by a save that works.
TEST(AppConfiguration, UnwritableFileKeepsNothingOfAFailedSave) {
    TempHome home;
    AppConfiguration config;
    QSignalSpy failed(&config, &AppConfiguration::writeFailed);
    // Blocked only after the constructor has stored the defaults, so input_mode=1 is the stored
    // value the cache has to go back to.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsPath(home)));
    // The second round shows that the first failure left nothing behind that changes the next
    // attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(config.writeConfigurationByNode("common/input_mode", "2"), AppConfiguration::kWriteFailed);
        EXPECT_EQ(config.writeConfigurationByNodes({{"common/status_bar_display", "0"}, {"common/enzh", "2"}}),
                  AppConfiguration::kWriteFailed);
        EXPECT_EQ(config.keyCache()["common/input_mode"].toString(), "1") << "the stored value";
        EXPECT_EQ(config.keyCache()["common/status_bar_display"].toString(), "1");
        EXPECT_FALSE(config.keyCache().contains("common/enzh"));
    }
    // Two rounds with one single write and one group write give 4 signals: one per call, not one
    // per key, which would give 6.
    ASSERT_EQ(failed.count(), 4);
    EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), settingsPath(home));

    // The file is writable again: the next save works and holds only what
    // was asked of it.
    ASSERT_EQ(::rmdir(settingsPath(home).c_str()), 0);
    // The path was taken by a folder, which rmdir has just removed, so the file is made anew with
    // the values that were stored before.
    ASSERT_TRUE(writeFile(settingsPath(home), "[common]\ninput_mode=1\nstatus_bar_display=1\n"));
    ASSERT_TRUE(wenlora::testing::touchLater(settingsPath(home)));
    EXPECT_EQ(config.writeConfigurationByNode("common/preliminary_word_num", "7"), 0);
    QSettings file(QString::fromStdString(settingsPath(home)), QSettings::IniFormat);
    EXPECT_EQ(file.value("common/preliminary_word_num").toString(), "7");
    EXPECT_EQ(file.value("common/input_mode").toString(), "1");
    EXPECT_EQ(file.value("common/status_bar_display").toString(), "1");
    EXPECT_FALSE(file.contains("common/enzh"));
    // Still the 4 from before: a save that works sends no signal.
    EXPECT_EQ(failed.count(), 4);
}

// Each save syncs the file to disk: a first start must not pay that for
// every missing key. A file that cannot be written shows it: one save, one
// warning, and the defaults still read.
TEST(AppConfiguration, MissingDefaultsAreWrittenInOneSave) {
    TempHome home;
    ASSERT_TRUE(wenlora::testing::makeDirs(home.home() + "/.config/wenlora"));
    // Blocked before any AppConfiguration exists, so it is the constructor's own save of the
    // defaults that fails.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsPath(home)));
    QtMessageCapture log;
    AppConfiguration config;
    // All 42 keys are missing, yet there is one warning; a save for each key would have given 42.
    EXPECT_EQ(log.startingWith("AppConfiguration | cannot write").size(), 1);
    EXPECT_EQ(log.startingWith("not found key=").size(), 42);
    EXPECT_EQ(config.keyCache().size(), 42);
    EXPECT_EQ(config.keyCache()["shortcut/speech_shortcut_value"].toString(), "Ctrl+Shift+Z");
    // A constructor cannot return the failure, so the result code is checked through init().
    EXPECT_EQ(config.init(), AppConfiguration::kWriteFailed);
}

}  // namespace
