// The logger's configuration record and configuration file.
#include <gtest/gtest.h>

#include "temp_home.h"
#include "vexlelog.h"

using wenlora::testing::TempDir;
using wenlora::testing::writeFile;

namespace {

using Cfg = VexleLog_Cfg_T<>;

// A configuration read from a file holding `body`, section "logger".
Cfg readConfig(const std::string& body, Cfg cfg = Cfg()) {
    // The file is read before dir goes out of scope. The record comes in by value, so a test can
    // preset fields and see which ones the file leaves alone.
    TempDir dir;
    const std::string file = dir.file("norvish.ini");
    writeFile(file, body);
    cfg.read_config("logger", file.c_str());
    return cfg;
}

TEST(VexleLogCfg, ConstructorDefaults) {
    Cfg cfg("x.log", "title", lgm_text);
    EXPECT_STREQ(cfg.file_name(), "x.log");
    // 10 * 1024 * 1024 bytes.
    EXPECT_EQ(cfg.max_size(), 10485760u);
    EXPECT_EQ(cfg.max_count(), 20);
    EXPECT_EQ(cfg.output(), 1);
    EXPECT_EQ(cfg.level(), 7);
    EXPECT_EQ(cfg.console_level(), 7);
    EXPECT_EQ(cfg.style(), 255);
    EXPECT_EQ(cfg.filter(), -1);
    EXPECT_TRUE(cfg.has_head());
    EXPECT_EQ(cfg.section(), "vexlelogger");
    // Both binary modes start with style 256, the value the word "none" gives in a file.
    EXPECT_EQ(Cfg("x", "t", lgm_binary).style(), 256);
    EXPECT_EQ(Cfg("x", "t", lgm_binary_ow).style(), 256);

    // Zero is refused and the earlier count stays; a null file name is ignored in the same way.
    cfg.max_count(0);
    EXPECT_EQ(cfg.max_count(), 20);
    cfg.file_name(nullptr);
    EXPECT_STREQ(cfg.file_name(), "x.log");
    // Setting the level moves the console level with it, so a separate console level has to be set
    // afterwards.
    cfg.level(15);
    EXPECT_EQ(cfg.console_level(), 15);
}

TEST(VexleLogCfg, LevelWordsAndNumbers) {
    // Words match in any letter case. Numbers follow C prefixes, so "0x3f" is 63 and "010" is
    // octal 8, and reading stops at the first character that does not fit, as in "12abc". A value
    // that is neither, such as "bogus" or the list "info,debug", ends up as 0, not as the default
    // 7.
    const struct {
        const char* value;
        int level;
    } cases[] = {
        {"info", 15}, {"Detail", 63}, {"0x3f", 63}, {"010", 8}, {"info,debug", 0},
        {"none", 0},  {"all", -1},    {"low", 7},   {"12abc", 12}, {"bogus", 0},
    };
    for (const auto& c : cases) {
        const Cfg cfg = readConfig(std::string("[logger]\nlevel=") + c.value + "\n");
        EXPECT_EQ(cfg.level(), c.level) << c.value;
        EXPECT_EQ(cfg.console_level(), c.level) << "console follows the level: " << c.value;
    }
}

TEST(VexleLogCfg, StyleWordsAndNumbers) {
    // "short" and 61 are the same style, and "none" is 256, not 0.
    EXPECT_EQ(readConfig("[logger]\nstyle=short\n").style(), 61);
    EXPECT_EQ(readConfig("[logger]\nstyle=61\n").style(), 61);
    EXPECT_EQ(readConfig("[logger]\nstyle=none\n").style(), 256);
    EXPECT_EQ(readConfig("[logger]\nstyle=LONG\n").style(), 126);
}

TEST(VexleLogCfg, ConsoleLevelOnlyFollowsWhenAbsent) {
    EXPECT_EQ(readConfig("[logger]\nlevel=15\n").console_level(), 15);
    // An explicit console level is kept apart from the level: 15 and 2 stay as written.
    const Cfg both = readConfig("[logger]\nlevel=15\nconsole_level=2\n");
    EXPECT_EQ(both.level(), 15);
    EXPECT_EQ(both.console_level(), 2);
    EXPECT_EQ(readConfig("[logger]\nconsole_level=debug\n").console_level(), 63);
}

TEST(VexleLogCfg, NumbersFlagsAndTexts) {
    const Cfg cfg = readConfig(
        "# comment\n"
        "[other]\n"
        "output=2\n"
        "[LOGGER]\n"
        "  Output = 3  \n"
        "maxsize=100\n"
        "maxcount=-1\n"
        "flush=1\n"
        "overwrite=1\n"
        "head=0\n"
        "charset=7\n"
        "title=My log\n"
        "file=a=b\n");
    EXPECT_EQ(cfg.output(), 3) << "keys and sections match ignoring case; other sections ignored";
    // 100 is raised to the floor of 20 * 1024 = 20480 bytes.
    EXPECT_EQ(cfg.max_size(), 20480u) << "a tiny maximum size is raised";
    // -1 is accepted here, whereas a count of 0 is refused by the setter.
    EXPECT_EQ(cfg.max_count(), -1);
    EXPECT_TRUE(cfg.flush_always());
    EXPECT_TRUE(cfg.overwrite());
    EXPECT_FALSE(cfg.has_head());
    EXPECT_EQ(cfg.charset(), 0u) << "only 0, 1 and 2 are taken";
    EXPECT_STREQ(cfg.title(), "My log");
    EXPECT_STREQ(cfg.file_name(), "a") << "the value ends at the next '='";

    // Quotes protect the '=' but are not removed, so they become part of the file name.
    EXPECT_STREQ(readConfig("[logger]\nfile=\"a=b\"\n").file_name(), "\"a=b\"");
}

TEST(VexleLogCfg, FirstMatchingLineWinsEvenWhenEmpty) {
    Cfg start;
    // The preset 4 tells the two outcomes apart: an empty first line leaves it in place, and the
    // later level=15 is not consulted either way.
    start.level(4);
    EXPECT_EQ(readConfig("[logger]\nlevel=\nlevel=15\n", start).level(), 4);
    EXPECT_EQ(readConfig("[logger]\nlevel=2\nlevel=15\n", start).level(), 2);
}

TEST(VexleLogCfg, MissingFileKeepsTheRecordButClearsTheFlags) {
    Cfg start("x.log", "t", lgm_text);
    start.output(0);
    start.level(0);
    start.flush_always(true);
    // Below the floor on purpose: the size is raised to 20480 even though there is no file to
    // read.
    start.max_size(100);
    start.max_count(10);
    start.read_config("logger", "/nonexistent/norvish.ini");
    EXPECT_EQ(start.output(), 0);
    EXPECT_EQ(start.level(), 0);
    EXPECT_EQ(start.max_count(), 10);
    // The flag was set to true above, so anyone relying on it must set it again after
    // read_config().
    EXPECT_FALSE(start.flush_always());
    EXPECT_EQ(start.max_size(), 20480u);
}

TEST(VexleLogCfg, IncludeAndExcludeFilters) {
    // The blank before "beta" is trimmed from the pattern. With an include list, a text has to
    // contain at least one of its entries.
    const Cfg cfg = readConfig("[logger]\ninclude=alpha; beta\nexclude=zz\n");
    EXPECT_TRUE(cfg.is_output("with alpha", nullptr));
    EXPECT_TRUE(cfg.is_output("with beta", nullptr));
    EXPECT_FALSE(cfg.is_output("with gamma", nullptr));
    EXPECT_FALSE(cfg.is_output("with alpha and zz", nullptr)) << "exclude wins over include";
    // The text "gamma" matches nothing; the subject alone lets it through.
    EXPECT_TRUE(cfg.is_output("gamma", "alpha")) << "a subject equal to a pattern counts";

    // Without filters everything passes.
    EXPECT_TRUE(Cfg().is_output("anything", nullptr));
}

TEST(VexleLogCfg, ConfigChangedTracksTheFileTime) {
    TempDir dir;
    const std::string file = dir.file("c.ini");
    Cfg cfg;
    // Reading a missing file still records its path and state, so its later appearance counts as a
    // change.
    cfg.read_config("logger", file.c_str());
    EXPECT_FALSE(cfg.config_changed()) << "still missing";
    writeFile(file, "[logger]\nlevel=15\n");
    EXPECT_TRUE(cfg.config_changed());
    // Asking also stores the new time, so a change is reported once. A caller that ignores the
    // first true will not hear of it again.
    EXPECT_FALSE(cfg.config_changed());
}

TEST(VexleLogCfg, SetCopiesThroughTheReadInterface) {
    Cfg source("src.log", "src", lgm_text);
    source.level(63);
    source.output(3);
    source.max_count(4);
    Cfg target("dst.log", "dst", lgm_text);
    // This entry exists just in the target, so its survival shows that set() does not touch the
    // filters.
    target.includes_.push_back("keep");
    target.set(&source);
    EXPECT_STREQ(target.file_name(), "src.log");
    EXPECT_EQ(target.level(), 63);
    EXPECT_EQ(target.output(), 3);
    EXPECT_EQ(target.max_count(), 4);
    EXPECT_EQ(target.includes_.size(), 1u) << "filters are left alone";
}

}  // namespace
