// The settings file is shared with the input-method module: what the Qt
// programs write must be what the module's settings object reads, and a
// module toggle must keep what the Qt programs wrote.
#include <gtest/gtest.h>

#include <QSettings>

#include "appconfiguration.h"
#include "norvishCfg.h"
#include "temp_home.h"

namespace {

// Values go in as text or booleans and come out in the type of the module's getter: "4" as the
// number 4, while "010" stays text and keeps its leading zero.
TEST(SharedSettingsFile, ModuleReadsWhatTheQtProgramsWrote) {
    wenlora::testing::TempHome home;
    {
        // The inner scope destroys the Qt side before the module loads, so nothing its QSettings
        // still held back is missing from the file.
        AppConfiguration qt;
        const struct {
            const char* key;
            QVariant value;
        } writes[] = {
            {"common/input_mode", "2"},
            {"common/preliminary_word_num", "7"},
            {"common/status_bar_display", "0"},
            {"common/candidate_column_style", "1"},
            {"phonetic/phonetic_habit", "2"},
            {"phonetic/double_phonetic_plan", "4"},
            {"phonetic/fuzzy_syllables", "101000001"},
            {"shortcut/page_turning_shortcut", "010"},
            {"shortcut/exchange_handle", "0"},
            {"speech/speech_language", "3"},
            {"five_stroke/five_stroke_enter_function", "2"},
            {"five_stroke/five_stroke_habit_decklink", "0"},
            {"five_stroke/input_style", "1"},
            {"shortcut/full_half_angle_enable", false},
            {"shortcut/speech_shortcut_value", "Ctrl+Shift+Q"},
        };
        for (const auto& w : writes) EXPECT_EQ(qt.writeConfigurationByNode(w.key, w.value), 0) << w.key;
        QMap<QString, QVariant> dicts{{"12345", QString::fromUtf8("6200,成语")}};
        qt.setCellDicts(dicts, false);
    }

    NorvishCfg module;
    // Each side works out the path for itself; if the two differed, the checks below would compare
    // different files.
    ASSERT_EQ(NorvishCfg::settingsPath(), AppConfiguration::settingsFilePath().toStdString());
    ASSERT_EQ(module.loadCfg(NorvishCfg::settingsPath()), 0);
    EXPECT_EQ(module.input_mode(), 2);
    EXPECT_EQ(module.preliminary_word_num(), 7);
    EXPECT_EQ(module.status_bar_display(), 0);
    EXPECT_EQ(module.candidate_column_style(), 1);
    EXPECT_EQ(module.phonetic_habit(), 2);
    EXPECT_EQ(module.double_phonetic_plan(), 4);
    EXPECT_EQ(module.fuzzy_syllables(), "101000001");
    EXPECT_EQ(module.page_turning_shortcut(), "010");
    EXPECT_EQ(module.exchange_handle(), 0);
    EXPECT_EQ(module.speech_language(), 3);
    EXPECT_EQ(module.five_stroke_enter_function(), 2);
    EXPECT_EQ(module.five_stroke_habit_decklink(), 0);
    EXPECT_EQ(module.input_style(), 1);
    EXPECT_FALSE(module.full_half_angle_enable());
    // Neither this switch nor input_engine_value is among the writes above, so both show a default
    // that those writes must leave alone.
    EXPECT_TRUE(module.input_engine_enable());
    EXPECT_EQ(module.speech_shortcut_value(), "Ctrl+Shift+Q");
    EXPECT_EQ(module.input_engine_value(), "Ctrl+Shift+X");

    // A toggle in the module rewrites the file; the Qt side reads everything
    // back as it wrote it.
    ASSERT_EQ(module.input_mode(1), 0);
    // The getter's name with an argument is the setter, and it has just turned 2 into 1. That can
    // leave the file's size unchanged, so the time stamp has to move before QSettings in this
    // process reads the file again.
    ASSERT_TRUE(wenlora::testing::touchLater(NorvishCfg::settingsPath()));
    AppConfiguration after;
    EXPECT_EQ(after.keyCache()["common/input_mode"].toString(), "1");
    EXPECT_EQ(after.keyCache()["phonetic/fuzzy_syllables"].toString(), "101000001");
    EXPECT_EQ(after.keyCache()["shortcut/full_half_angle_enable"].toString(), "false");
    EXPECT_EQ(after.keyCache()["common/conflict_name"].toString(),
              "sogou-qimpanel-watchdog;sogou-qimpanel;sogouImeService;sogouImeService-watchdog");
    // The file holds this name in escaped form; the module has to carry the escapes through its
    // rewrite unchanged for Qt to decode them again.
    EXPECT_EQ(after.keyCache()["celldict_set/12345"].toString(), QString::fromUtf8("6200,成语"));
}

// A hand-edited file with a group twice and a key twice in it: the module
// reads what QSettings reads, and after a module toggle both read the new
// value.
TEST(SharedSettingsFile, RepeatedGroupsAndKeysReadTheSameOnBothSides) {
    wenlora::testing::TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    // input_mode is 2 in the first [common] group and 1 in the second. phonetic_habit is 1 in the
    // first [phonetic] group, then 2 and 1 within the second.
    ASSERT_TRUE(wenlora::testing::writeFile(path,
                                            "[common]\ninput_mode=2\nenzh=1\n"
                                            "[phonetic]\nphonetic_habit=1\n"
                                            "[common]\ninput_mode=1\npreliminary_word_num=7\n"
                                            "[phonetic]\nphonetic_habit=2\nphonetic_habit=1\n"));
    // Opens the file anew for each key, so that it also sees what the module wrote in between.
    auto qtReads = [&](const char* key) {
        QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
        return qt.value(key).toString().toStdString();
    };
    NorvishCfg module;
    ASSERT_EQ(module.loadCfg(path), 0);
    // No number is written down here: the expected value comes from Qt, and the two sides only
    // have to agree on which of the repeated entries counts.
    EXPECT_EQ(std::to_string(module.input_mode()), qtReads("common/input_mode"));
    EXPECT_EQ(std::to_string(module.preliminary_word_num()), qtReads("common/preliminary_word_num"));
    EXPECT_EQ(std::to_string(module.phonetic_habit()), qtReads("phonetic/phonetic_habit"));

    // After this the new value must win for both readers, whichever of the repeated entries each
    // of them takes.
    ASSERT_EQ(module.input_mode(2), 0);
    ASSERT_EQ(module.phonetic_habit(2), 0);
    ASSERT_TRUE(wenlora::testing::touchLater(path));
    EXPECT_EQ(qtReads("common/input_mode"), "2");
    EXPECT_EQ(qtReads("phonetic/phonetic_habit"), "2");
    // This key stands only in the second [common] group, so a rewrite that kept just the first one
    // would lose it.
    EXPECT_EQ(qtReads("common/preliminary_word_num"), "7");
    // Until now the getters could have answered from memory with the values just set; after the
    // reload they have to match the file.
    ASSERT_EQ(module.reloadCfg(), 0);
    EXPECT_EQ(module.input_mode(), 2);
    EXPECT_EQ(module.phonetic_habit(), 2);
}

// XDG_CONFIG_HOME away from HOME: what the settings program writes must
// still be what the module loads, and the module's own rewrite must land in
// the same file.
TEST(SharedSettingsFile, BothSidesFollowXdgConfigHome) {
    wenlora::testing::TempHome home;
    wenlora::testing::TempDir elsewhere;
    // Set before either side asks for its path. HOME still points to the temporary home, so a side
    // that ignored the variable would use a file there.
    wenlora::testing::ScopedEnv xdg("XDG_CONFIG_HOME", elsewhere.path());
    const std::string expected = elsewhere.path() + "/wenlora/inputmethod.ini";
    {
        // The scope ends the Qt side before the module loads, and the path is checked first, so a
        // wrong folder is reported before anything is written by name.
        AppConfiguration qt;
        ASSERT_EQ(qt.settings()->fileName().toStdString(), expected);
        ASSERT_EQ(qt.writeConfigurationByNode("common/status_bar_display", "0"), 0);
    }
    ASSERT_EQ(NorvishCfg::settingsPath(), expected);
    NorvishCfg module;
    ASSERT_EQ(module.loadCfg(NorvishCfg::settingsPath()), 0);
    EXPECT_EQ(module.status_bar_display(), 0);
    ASSERT_EQ(module.input_mode(2), 0);
    ASSERT_TRUE(wenlora::testing::touchLater(expected));
    AppConfiguration after;
    // The default is 1, so a 2 here shows that the module's rewrite reached the file the Qt side
    // reads.
    EXPECT_EQ(after.keyCache()["common/input_mode"].toString(), "2");
    // Checked last, so it covers the first Qt instance, the module's rewrite and the second Qt
    // instance: none of them may leave a file in the usual folder.
    EXPECT_FALSE(wenlora::testing::fileExists(home.home() + "/.config/wenlora/inputmethod.ini"));
}

}  // namespace
