// NorvishCfg: defaults, the spellings each kind of value accepts, and a
// toggle that must not undo what the settings program wrote meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "norvishCfg.h"
#include "sdk/zorath_api.h"
#include "setting_switches.h"
#include "temp_home.h"

using namespace wenlora::testing;

namespace {

// Spells the path out by hand, so the first test can compare NorvishCfg::settingsPath() with
// something it did not compute itself. That comparison also shows that a TempHome made beforehand
// redirects the path, which the tests below rely on when they write settings.
std::string settingsIn(const TempHome& home) { return home.home() + "/.config/wenlora/inputmethod.ini"; }

TEST(NorvishCfgTest, MissingFileGivesEveryModuleDefaultAndFirstToggleCreatesIt) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    ASSERT_EQ(settingsIn(home), path);
    NorvishCfg cfg;
    // A missing file is reported as non-zero, yet the object stays usable: every getter below
    // answers its default, and the path is kept for the save at the end.
    EXPECT_NE(0, cfg.loadCfg(path));

    EXPECT_EQ(1, cfg.enzh());
    EXPECT_EQ(1, cfg.input_mode());
    EXPECT_EQ(1, cfg.status_bar_display());
    EXPECT_EQ(5, cfg.preliminary_word_num());
    EXPECT_EQ(0, cfg.oneself_mode());
    EXPECT_EQ("sogou-qimpanel-watchdog;sogou-qimpanel;sogouImeService;sogouImeService-watchdog",
              cfg.conflict_name());
    EXPECT_FALSE(cfg.print_decoding_log());
    EXPECT_FALSE(cfg.disable_correct());
    EXPECT_FALSE(cfg.disable_content());
    EXPECT_EQ(0, cfg.candidate_column_style());
    EXPECT_TRUE(cfg.start_norvish_qimpanel());
    EXPECT_EQ(1, cfg.phonetic_habit());
    EXPECT_EQ(1, cfg.double_phonetic_plan());
    EXPECT_EQ("0", cfg.fuzzy_syllables());
    EXPECT_EQ("111", cfg.page_turning_shortcut());
    EXPECT_EQ(1, cfg.exchange_handle());
    EXPECT_EQ(1, cfg.speech_language());
    EXPECT_EQ(1, cfg.five_stroke_habit_decklink());
    EXPECT_EQ(1, cfg.five_stroke_enter_function());
    EXPECT_EQ(2, cfg.input_style());
    EXPECT_FALSE(cfg.auto_sync_imconfig_enable());
    EXPECT_FALSE(cfg.auto_sync_userdict_enable());
    EXPECT_TRUE(cfg.speech_shortcut_enable());
    EXPECT_EQ("Ctrl+Shift+Z", cfg.speech_shortcut_value());
    EXPECT_TRUE(cfg.input_engine_enable());
    EXPECT_EQ("Ctrl+Shift+X", cfg.input_engine_value());
    EXPECT_TRUE(cfg.chinese_english_punctuation_enable());
    EXPECT_EQ("Ctrl+Shift+C", cfg.chinese_english_punctuation_value());
    EXPECT_TRUE(cfg.simplified_traditional_enable());
    EXPECT_EQ("Ctrl+Shift+M", cfg.simplified_traditional_value());
    EXPECT_TRUE(cfg.full_half_angle_enable());
    EXPECT_EQ("Ctrl+Shift+N", cfg.full_half_angle_value());

    // 1 is already the default, but no file holds it yet, so it is written all the same. The new
    // file gets this one key and none of the other defaults, which leaves those free to follow the
    // module.
    EXPECT_EQ(0, cfg.enzh(1));
    EXPECT_EQ("[common]\nenzh=1\n", readFile(path));
    // The object's own save must not look like somebody else's change, or each toggle would call
    // for a reload.
    EXPECT_FALSE(cfg.checkCfgUpdated());
}

// One row of the table below. The getters return int, bool or string; `read` hides that by turning
// each result into text, so one loop can compare them all with `expected`.
struct Spelling {
    const char* line;  // written under its group
    const char* group;
    std::function<std::string(NorvishCfg&)> read;
    const char* expected;
};

TEST(NorvishCfgTest, EachKindOfValueReadsItsAcceptedSpellingsAndFallsBackOnTheRest) {
    // The parameter type picks the getter: input_mode, for one, is overloaded with a setter that
    // takes a value, and only the form without arguments fits this pointer. `get` is captured by
    // value because the returned lambda outlives this call.
    auto intOf = [](int (NorvishCfg::*get)()) {
        return [get](NorvishCfg& c) { return std::to_string((c.*get)()); };
    };
    // Turns both states into words, so different spellings such as "TRUE" and "1" are checked
    // against the same expected "true".
    auto boolOf = [](bool (NorvishCfg::*get)()) {
        return [get](NorvishCfg& c) { return std::string((c.*get)() ? "true" : "false"); };
    };
    // Text is passed through unconverted, which lets the conflict_name row show that the quotes in
    // the file remain part of the value.
    auto textOf = [](std::string (NorvishCfg::*get)()) {
        return [get](NorvishCfg& c) { return (c.*get)(); };
    };
    // A number may have blanks around it and text after it, so "8 words" gives 8; with no digits,
    // or too large for an int, it falls back to 5, the default. An unknown word for a switch also
    // gives that switch's default, not false: "yes" leaves disable_correct false, while "off"
    // leaves start_norvish_qimpanel true. For input_style the "# mixed" part is dropped as a
    // comment.
    const Spelling cases[] = {
        {"input_mode=2", "common", intOf(&NorvishCfg::input_mode), "2"},
        {"preliminary_word_num= 7 ", "common", intOf(&NorvishCfg::preliminary_word_num), "7"},
        {"preliminary_word_num=8 words", "common", intOf(&NorvishCfg::preliminary_word_num), "8"},
        {"preliminary_word_num=many", "common", intOf(&NorvishCfg::preliminary_word_num), "5"},
        {"preliminary_word_num=", "common", intOf(&NorvishCfg::preliminary_word_num), "5"},
        {"preliminary_word_num=99999999999999", "common", intOf(&NorvishCfg::preliminary_word_num), "5"},
        {"status_bar_display=0", "common", intOf(&NorvishCfg::status_bar_display), "0"},
        {"input_style=1 # mixed", "five_stroke", intOf(&NorvishCfg::input_style), "1"},
        {"disable_correct=true", "common", boolOf(&NorvishCfg::disable_correct), "true"},
        {"disable_correct=TRUE", "common", boolOf(&NorvishCfg::disable_correct), "true"},
        {"disable_correct=1", "common", boolOf(&NorvishCfg::disable_correct), "true"},
        {"disable_correct=yes", "common", boolOf(&NorvishCfg::disable_correct), "false"},
        {"start_norvish_qimpanel=False", "common", boolOf(&NorvishCfg::start_norvish_qimpanel), "false"},
        {"start_norvish_qimpanel=0", "common", boolOf(&NorvishCfg::start_norvish_qimpanel), "false"},
        {"start_norvish_qimpanel=off", "common", boolOf(&NorvishCfg::start_norvish_qimpanel), "true"},
        {"conflict_name=\"a;b\"", "common", textOf(&NorvishCfg::conflict_name), "\"a;b\""},
        {"fuzzy_syllables=101000000", "phonetic", textOf(&NorvishCfg::fuzzy_syllables), "101000000"},
        {"speech_shortcut_value=Ctrl+Alt+Z", "shortcut", textOf(&NorvishCfg::speech_shortcut_value),
         "Ctrl+Alt+Z"},
    };
    for (const Spelling& c : cases) {
        // A new home and a new NorvishCfg for each row, so that no value from the row before can
        // stand in for one that failed to read.
        TempHome home;
        const std::string path = NorvishCfg::settingsPath();
        ASSERT_TRUE(writeFile(path, std::string("[") + c.group + "]\n" + c.line + "\n"));
        NorvishCfg cfg;
        // An unusable value does not fail the load. Even "many" returns 0 here, and only that one
        // key falls back.
        EXPECT_EQ(0, cfg.loadCfg(path)) << c.line;
        EXPECT_EQ(c.expected, c.read(cfg)) << c.line;
    }
}

// A setter has to edit the file as it stands on disk at that moment. Writing back what was loaded
// earlier would turn phonetic_habit to 1 again and drop the keys and the group added since.
TEST(NorvishCfgTest, ToggleKeepsWhatTheSettingsProgramWroteSinceTheLastLoad) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    ASSERT_TRUE(writeFile(path,
                          "[common]\nenzh=1\nconflict_name=\"sogou-qimpanel;x\"\n"
                          "[phonetic]\nphonetic_habit=1\n"));
    NorvishCfg cfg;
    ASSERT_EQ(0, cfg.loadCfg(path));

    // The settings program writes after our load.
    ASSERT_TRUE(writeFile(path,
                          "[common]\nenzh=1\nconflict_name=\"sogou-qimpanel;x\"\n"
                          "[phonetic]\nphonetic_habit=2\nfuzzy_syllables=110000000\n"
                          "[celldict_set]\n10042=\"1200,\\x5730\\x540d\"\n"));
    EXPECT_TRUE(cfg.checkCfgUpdated());

    // Only the enzh line may differ afterwards. The doubled backslashes below are C++ escapes: the
    // file holds the characters \x5730 as plain text, and they must come back undecoded.
    EXPECT_EQ(0, cfg.enzh(2));
    EXPECT_EQ(2, cfg.enzh());
    EXPECT_EQ(
        "[common]\nenzh=2\nconflict_name=\"sogou-qimpanel;x\"\n"
        "[phonetic]\nphonetic_habit=2\nfuzzy_syllables=110000000\n"
        "[celldict_set]\n10042=\"1200,\\x5730\\x540d\"\n",
        readFile(path));
    // Their change is still news to us: the next reload must happen.
    EXPECT_TRUE(cfg.checkCfgUpdated());
    // The reload takes in the foreign phonetic_habit=2 and brings the object level with the file,
    // so the check after it is false.
    ASSERT_EQ(0, cfg.reloadCfg());
    EXPECT_EQ(2, cfg.phonetic_habit());
    EXPECT_FALSE(cfg.checkCfgUpdated());

    // The file has no [shortcut] group yet, so the save adds one. This time nothing foreign was
    // pending, so checkCfgUpdated() stays false after it, unlike after the enzh toggle above.
    EXPECT_EQ(0, cfg.input_engine_value("Ctrl+Shift+K"));
    EXPECT_NE(std::string::npos, readFile(path).find("[shortcut]\ninput_engine_value=Ctrl+Shift+K\n"));
    EXPECT_FALSE(cfg.checkCfgUpdated());
}

TEST(NorvishCfgTest, SettingTheValueTheFileHoldsLeavesTheFileAlone) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    const std::string text = "[common]\nenzh=1\ninput_mode=2\n";
    ASSERT_TRUE(writeFile(path, text));
    NorvishCfg cfg;
    ASSERT_EQ(0, cfg.loadCfg(path));
    // Comparing the text alone could not tell an untouched file from one replaced by an identical
    // copy; the inode number can.
    struct stat before{};
    ASSERT_EQ(0, ::stat(path.c_str(), &before));

    EXPECT_EQ(0, cfg.enzh(1));
    struct stat after{};
    ASSERT_EQ(0, ::stat(path.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced by a rewritten copy
    EXPECT_EQ(text, readFile(path));
    EXPECT_FALSE(cfg.checkCfgUpdated());

    // Another value is still written.
    EXPECT_EQ(0, cfg.input_mode(1));
    EXPECT_EQ("[common]\nenzh=1\ninput_mode=1\n", readFile(path));
    EXPECT_EQ(1, cfg.input_mode());
}

// The settings program reads "#" as part of a value and may lay lines out in
// its own way: a toggle changes its own line and nothing else, byte for byte.
TEST(NorvishCfgTest, ToggleChangesOnlyItsOwnLine) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    // Kept apart because these lines must survive unchanged, including the "#" inside a value, the
    // blanks around "=", the empty line and the comment.
    const std::string others =
        "conflict_name=C#ime\n"
        "oneself_mode = 0  # spaced\n"
        "\n"
        "# a comment of its own\n";
    // The first two lines end in CRLF, the rest in LF, and the last line has no line end at all. A
    // save that normalised any of this would fail the comparison below.
    ASSERT_TRUE(writeFile(path, "[common]\r\nenzh=1\r\n" + others +
                                    "[celldict_set]\n10042=\"1200,C#\\x8bed\"\n7=12 , x # y"));
    NorvishCfg cfg;
    ASSERT_EQ(0, cfg.loadCfg(path));
    EXPECT_EQ("C", cfg.conflict_name());  // the module's reading stops at "#"

    EXPECT_EQ(0, cfg.enzh(2));                 // a key of the file
    EXPECT_EQ(0, cfg.status_bar_display(0));   // new in a group of the file
    EXPECT_EQ(0, cfg.phonetic_habit(2));       // a group the file lacks
    EXPECT_EQ(0, cfg.input_engine_value("Ctrl+Shift+K\nx=1"));  // one line only
    // The new key goes after the last key of [common], ahead of the empty line and the comment. In
    // `others` the "\n\n" starts at index 46, so the split at 47 leaves the line end of
    // oneself_mode in the first half and the empty line in the second. The edited enzh line keeps
    // its CRLF, the unfinished last line gains a line end before [phonetic] follows, and the
    // shortcut value is cut at its line break, so x=1 does not become a key.
    EXPECT_EQ("[common]\r\nenzh=2\r\n" + others.substr(0, others.find("\n\n") + 1) +
                  "status_bar_display=0\n" + others.substr(others.find("\n\n") + 1) +
                  "[celldict_set]\n10042=\"1200,C#\\x8bed\"\n7=12 , x # y\n"
                  "[phonetic]\nphonetic_habit=2\n"
                  "[shortcut]\ninput_engine_value=Ctrl+Shift+K\n",
              readFile(path));
    ASSERT_EQ(0, cfg.reloadCfg());
    EXPECT_EQ(2, cfg.enzh());
    EXPECT_EQ(0, cfg.status_bar_display());
    EXPECT_EQ(2, cfg.phonetic_habit());
    EXPECT_EQ("Ctrl+Shift+K", cfg.input_engine_value());
}

// The one-key editor and the INI reader read one grammar: a toggle never adds
// a second group the reader then refuses, and what it writes reads back.
TEST(NorvishCfgTest, EditorAndReaderAgreeOnEveryLine) {
    // `file` is the content before enzh(2) and `saved` the content after it. The byte order mark,
    // the \v and \f around the header and the comment behind it are kept, but the edited line is
    // written anew as key=value: " enzh = 1 # old" becomes "enzh=2", without its indent, blanks
    // and comment.
    const struct {
        const char* file;
        const char* saved;
    } cases[] = {
        {"\xEF\xBB\xBF[common]\nenzh=1\n", "\xEF\xBB\xBF[common]\nenzh=2\n"},
        {"\v[common]\f\nenzh=1\n", "\v[common]\f\nenzh=2\n"},
        {"[common] # mine\n enzh = 1 # old\n", "[common] # mine\nenzh=2\n"},
    };
    for (const auto& c : cases) {
        TempHome home;
        const std::string path = NorvishCfg::settingsPath();
        ASSERT_TRUE(writeFile(path, c.file));
        NorvishCfg cfg;
        ASSERT_EQ(0, cfg.loadCfg(path)) << c.file;
        ASSERT_EQ(0, cfg.enzh(2)) << c.file;
        EXPECT_EQ(c.saved, readFile(path));
        // Reading back from disk matters here, since the getter would answer 2 from memory even if
        // the saved file no longer loaded.
        EXPECT_EQ(0, cfg.reloadCfg()) << "the file still loads: " << c.file;
        EXPECT_EQ(2, cfg.enzh());
        EXPECT_EQ(0, cfg.input_mode(2)) << "and later saves still work";
    }

    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    NorvishCfg cfg;
    // The file does not exist, so this load fails and its result is ignored; it is needed to give
    // the object the path that the next call saves to.
    cfg.loadCfg(path);
    // A plain "#" ends a value when the module reads it, as in the C#ime case above, so the save
    // has to write this one in a form that reads back whole. Only the reload before the check
    // proves that.
    ASSERT_EQ(0, cfg.input_engine_value("Ctrl+Shift+#"));
    ASSERT_EQ(0, cfg.reloadCfg());
    EXPECT_EQ("Ctrl+Shift+#", cfg.input_engine_value());
}

// A group that stands twice is one group, and of a key that stands twice the
// last line counts, as the settings program reads the file: the module reads
// those values, a toggle sets the line both then read, and every other line
// stays as it was.
TEST(NorvishCfgTest, RepeatedGroupsAndKeysReadAndWriteAsTheSettingsProgramsDo) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    // input_mode stands in both parts of [common], first as 2 and then as 1, so 1 is in force.
    // enzh is only in the first part and status_bar_display only in the second, which covers each
    // place where a setter may have to look.
    const std::string file =
        "[common]\nenzh=1\ninput_mode=2\n"
        "[shortcut]\nspeech_shortcut_value=Ctrl+Shift+Q\n"
        "[common]\ninput_mode=1\nstatus_bar_display=0\n"
        "[shortcut]\n# mine\nfull_half_angle_enable=false\n";
    ASSERT_TRUE(writeFile(path, file));
    NorvishCfg cfg;
    ASSERT_EQ(0, cfg.loadCfg(path));
    EXPECT_EQ(1, cfg.input_mode());
    EXPECT_EQ(0, cfg.status_bar_display());
    EXPECT_EQ("Ctrl+Shift+Q", cfg.speech_shortcut_value());
    EXPECT_FALSE(cfg.full_half_angle_enable());

    EXPECT_EQ(0, cfg.input_mode(2));          // the last of two lines
    EXPECT_EQ(0, cfg.status_bar_display(1));  // a key of the group's second part
    EXPECT_EQ(0, cfg.enzh(2));                // a key of its first part only
    EXPECT_EQ(0, cfg.input_engine_value("Ctrl+Shift+K"));  // new: after the group's last key
    EXPECT_EQ(
        "[common]\nenzh=2\ninput_mode=2\n"
        "[shortcut]\nspeech_shortcut_value=Ctrl+Shift+Q\n"
        "[common]\ninput_mode=2\nstatus_bar_display=1\n"
        "[shortcut]\n# mine\nfull_half_angle_enable=false\ninput_engine_value=Ctrl+Shift+K\n",
        readFile(path));
    // Both input_mode lines now say 2. Setting 1 must change the second alone, as the first has no
    // say in what is read; the last check of this test looks for that untouched first line.
    EXPECT_EQ(0, cfg.input_mode(1));
    ASSERT_EQ(0, cfg.reloadCfg());
    EXPECT_EQ(1, cfg.input_mode());
    EXPECT_EQ(2, cfg.enzh());
    EXPECT_EQ(1, cfg.status_bar_display());
    EXPECT_EQ("Ctrl+Shift+K", cfg.input_engine_value());
    EXPECT_NE(std::string::npos, readFile(path).find("[common]\nenzh=2\ninput_mode=2\n"))
        << "the first line of the key is not the one read, and stays";
}

TEST(NorvishCfgTest, RewriteOfTheSameSizeWithinTheSameSecondIsNoticed) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    NorvishCfg cfg;
    cfg.loadCfg(path);
    ASSERT_EQ(0, cfg.enzh(2));
    ASSERT_FALSE(cfg.checkCfgUpdated());
    // Taken before the rewrite, so the times set below start from those of the object's own save.
    // The rewritten text differs by one digit and has the same length, so size gives no hint.
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    ASSERT_TRUE(writeFile(path, "[common]\nenzh=1\n"));
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Moves the modification time by one nanosecond and leaves the seconds alone. From 999999999
    // it wraps to 0, which is earlier than before, so the check has to look for a different time
    // and not just a later one.
    times[1].tv_nsec = (st.st_mtim.tv_nsec + 1) % 1000000000L;
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
    EXPECT_TRUE(cfg.checkCfgUpdated());
}

TEST(NorvishCfgTest, FileThatDoesNotParseIsNeverWrittenOver) {
    TempHome home;
    const std::string path = NorvishCfg::settingsPath();
    // The [phonetic header lacks its closing bracket. What stands before it can be read, but the
    // file as a whole counts as failed, and the phonetic_habit=2 below it is not taken.
    const std::string broken = "[common]\nenzh=1\n[phonetic\nphonetic_habit=2\n";
    ASSERT_TRUE(writeFile(path, broken));
    NorvishCfg cfg;
    EXPECT_NE(0, cfg.loadCfg(path));
    EXPECT_EQ(1, cfg.phonetic_habit());  // after the broken line: the default
    // The setter reports failure because nothing reached the disk, yet it changes the value in
    // memory, so the user's switch works for as long as this object lives.
    EXPECT_NE(0, cfg.input_mode(2));
    EXPECT_EQ(2, cfg.input_mode());  // in force in memory all the same
    EXPECT_EQ(broken, readFile(path));
    // An explicit save is refused as well. Writing out the values in memory would destroy the
    // lines that could not be read.
    EXPECT_NE(0, cfg.saveCfg());
    EXPECT_EQ(broken, readFile(path));
}

TEST(NorvishCfgTest, WithoutAPathNothingIsWritten) {
    TempHome home;
    NorvishCfg cfg;
    cfg.loadCfg("");
    EXPECT_EQ(1, cfg.enzh());
    // As with a file that does not parse, non-zero means "not saved", not "not set": the getter
    // returns the new value right after.
    EXPECT_NE(0, cfg.enzh(2));
    EXPECT_EQ(2, cfg.enzh());
    EXPECT_NE(0, cfg.saveCfg());
}

// ---- the "0"/"1" switch strings, read as the settings program writes them

TEST(SettingSwitchesTest, FuzzyPairsArePositionsFromTheLeft) {
    // Each position switches one pair in both directions, and positions left out count as off, so
    // "1" equals "100000000". Nine ones give 0x30FFFF, which has 18 bits set, two for each
    // position. Blanks around the text are skipped, but one character other than 0 or 1 voids all
    // of it: "12" gives 0 although it starts with a 1.
    struct Case {
        const char* text;
        uint32_t bits;
    } cases[] = {
        {"0", 0},
        {"000000000", 0},
        {"1", FUZZY_ZH_Z | FUZZY_Z_ZH},
        {"100000000", FUZZY_ZH_Z | FUZZY_Z_ZH},
        {"01", FUZZY_CH_C | FUZZY_C_CH},
        {"0001", FUZZY_L_R | FUZZY_R_L},
        {"000000001", FUZZY_ING_IN | FUZZY_IN_ING},
        {"111111111", 0x30FFFF},
        {" 001 ", FUZZY_SH_S | FUZZY_S_SH},
        {"12", 0},
        {"yes", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bits, setting_switches::FuzzyEngineBits(c.text)) << "\"" << c.text << "\"";
    }
}

TEST(SettingSwitchesTest, PageKeyPairsArePositionsFromTheLeft) {
    using namespace setting_switches;
    // Three positions, read the same way: "01" sets only the second pair, and "1" equals "100".
    // Text that holds no switches differs from the fuzzy case, though: "abc" gives 7 here, where
    // FuzzyEngineBits gives 0 for "yes".
    struct Case {
        const char* text;
        int bits;
    } cases[] = {
        {"111", PAGE_KEYS_COMMA_PERIOD | PAGE_KEYS_MINUS_EQUALS | PAGE_KEYS_BRACKETS},
        {"100", PAGE_KEYS_COMMA_PERIOD},
        {"1", PAGE_KEYS_COMMA_PERIOD},
        {"01", PAGE_KEYS_MINUS_EQUALS},
        {"001", PAGE_KEYS_BRACKETS},
        {"000", 0},
        {"", 7},
        {"abc", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bits, PageKeys(c.text)) << "\"" << c.text << "\"";
}

}  // namespace
