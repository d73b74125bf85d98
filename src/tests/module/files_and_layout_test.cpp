// The engine folder, the library search path and the preedit layout.
#include <gtest/gtest.h>

#include "engine_folder.h"
#include "module_env.h"
#include "preedit_layout.h"
#include "temp_home.h"

using wenlora::testing::makeDirs;
using wenlora::testing::readFile;
using wenlora::testing::TempDir;
using wenlora::testing::writeFile;

// Running prepare again must leave zor.cfg with one copy of the folder's line, so it has to look
// for that line before adding it. The shipped folder also holds a subfolder, and its presence must
// not make the copy fail.
TEST(EngineFolder, PreparationIsIdempotentAndCopiesFiveStrokeFiles) {
    TempDir dir;
    const std::string res = dir.file("home/.config/wenlora/res");
    const std::string shipped = dir.file("wubi");
    ASSERT_TRUE(makeDirs(shipped + "/sub"));
    ASSERT_TRUE(writeFile(shipped + "/wubi86.dict", "codes"));
    std::string why;
    ASSERT_EQ(engine_folder::prepare(res, shipped, &why), 0) << why;
    ASSERT_EQ(engine_folder::prepare(res, shipped, &why), 0) << why;
    EXPECT_EQ(readFile(res + "/zor.cfg"), res + "\n");
    EXPECT_EQ(readFile(res + "/wubi86.dict"), "codes");
    // A missing shipped folder is fine; a file someone left keeps its lines.
    ASSERT_TRUE(writeFile(res + "/zor.cfg", "other"));
    // The file left behind is "other" with no line break at its end. The expected text shows that
    // prepare closes that line before it appends its own, otherwise the two would run together as
    // one path.
    ASSERT_EQ(engine_folder::prepare(res, dir.file("none"), &why), 0) << why;
    EXPECT_EQ(readFile(res + "/zor.cfg"), "other\n" + res + "\n");
}

// putStyleFirst edits the list in place and returns whether it moved anything. With wubi86 above
// wubi_pinyin, asking for MixedWithPinyin exchanges the two lines and gives true; asking for
// PureFiveStroke finds the order already right and gives false.
TEST(EngineFolder, FiveStrokeStyleSwapsOnlyTheNamedStyles) {
    const std::vector<std::string> pureFirst = {"schema_list:", "  - schema: wubi86", "  - schema: wubi_pinyin"};
    const std::vector<std::string> mixedFirst = {"schema_list:", "  - schema: wubi_pinyin", "  - schema: wubi86"};
    struct Row {
        std::vector<std::string> lines;
        FiveStrokeStyle style;
        bool changed;
        std::vector<std::string> after;
    } rows[] = {
        {pureFirst, FiveStrokeStyle::MixedWithPinyin, true, mixedFirst},
        {mixedFirst, FiveStrokeStyle::PureFiveStroke, true, pureFirst},
        {pureFirst, FiveStrokeStyle::PureFiveStroke, false, pureFirst},
        {mixedFirst, FiveStrokeStyle::MixedWithPinyin, false, mixedFirst},
        {pureFirst, FiveStrokeStyle(0), false, pureFirst},  // not a style: nothing moves
        {pureFirst, FiveStrokeStyle(3), false, pureFirst},
        // The schema is the last line: nothing to swap with, nothing read past the end.
        {{"schema_list:", "  - schema: wubi86"}, FiveStrokeStyle::MixedWithPinyin, false,
         {"schema_list:", "  - schema: wubi86"}},
        {{}, FiveStrokeStyle::PureFiveStroke, false, {}},
    };
    for (Row& r : rows) {
        EXPECT_EQ(engine_folder::putStyleFirst(r.lines, r.style), r.changed) << storedValue(r.style);
        // The lines are compared in the unchanged rows too, so a false result that still altered
        // the list would fail here.
        EXPECT_EQ(r.lines, r.after) << storedValue(r.style);
    }
}

TEST(EngineFolder, ChangeWubiStyleRewritesTheFile) {
    TempDir dir;
    const std::string file = dir.file("default.yaml");
    // Changing the style of a missing list counts as success and creates nothing. Writing a first
    // list is left to settleWubiStyle, tested below.
    EXPECT_EQ(engine_folder::changeWubiStyle(file, FiveStrokeStyle::PureFiveStroke), 0);  // missing: left alone
    EXPECT_FALSE(wenlora::testing::fileExists(file));
    ASSERT_TRUE(writeFile(file, "schema_list:\n  - schema: wubi86\n  - schema: wubi_pinyin\n"));
    EXPECT_EQ(engine_folder::changeWubiStyle(file, FiveStrokeStyle::MixedWithPinyin), 0);
    EXPECT_EQ(readFile(file), "schema_list:\n  - schema: wubi_pinyin\n  - schema: wubi86\n");
}

TEST(EngineFolder, SettledStyleHoldsWhetherOrNotTheListExists) {
    const std::string mixedFirst = "schema_list:\n  - schema: wubi_pinyin\n  - schema: wubi86\n";
    const std::string pureFirst = "schema_list:\n  - schema: wubi86\n  - schema: wubi_pinyin\n";
    TempDir dir;
    const std::string file = dir.file("res/build/default.yaml");
    EXPECT_EQ(engine_folder::settleWubiStyle(dir.file("res"), FiveStrokeStyle::MixedWithPinyin), 0);
    EXPECT_EQ(readFile(file), mixedFirst);  // a first start: written with the style first
    EXPECT_EQ(engine_folder::settleWubiStyle(dir.file("res"), FiveStrokeStyle::PureFiveStroke), 0);
    EXPECT_EQ(readFile(file), pureFirst);
    EXPECT_EQ(engine_folder::settleWubiStyle(dir.file("res"), FiveStrokeStyle::PureFiveStroke), 0);
    EXPECT_EQ(readFile(file), pureFirst);
}

// The dynamic loader reads an empty entry in its search path as the current directory, so stray
// colons must go. ":/usr/lib::" keeps only /usr/lib, placed after the module's folder. The same
// folder written without its final slash counts as a duplicate and is dropped, leaving "/a" as the
// one other entry.
TEST(ModuleEnv, LibraryPathHasNoEmptyEntries) {
    const std::string dir = "/opt/apps/wenlora/files/bin/";
    struct Row {
        const char* current;
        const char* expected;
    } rows[] = {
        {"", "/opt/apps/wenlora/files/bin/"},
        {"/usr/lib", "/opt/apps/wenlora/files/bin/:/usr/lib"},
        {":/usr/lib::", "/opt/apps/wenlora/files/bin/:/usr/lib"},
        {"/opt/apps/wenlora/files/bin:/a", "/opt/apps/wenlora/files/bin/:/a"},
        {"::", "/opt/apps/wenlora/files/bin/"},
    };
    for (const Row& r : rows) EXPECT_EQ(module_env::withLibraryDir(r.current, dir), r.expected) << r.current;
}

namespace {

// Builds a zeroed context that borrows both strings, so they must outlive it; the literals passed
// here do. The casts only fit the char* fields. Offsets and length are bytes, not characters, and
// the cursor sits at the end. preedit must not be null, because a std::string is made from it.
RimeContext context(const char* preedit, int selStart, int selEnd, const char* preview) {
    RimeContext c{};
    c.composition.preedit = const_cast<char*>(preedit);
    c.composition.length = static_cast<int>(std::string(preedit).size());
    c.composition.cursor_pos = c.composition.length;
    c.composition.sel_start = selStart;
    c.composition.sel_end = selEnd;
    c.commit_text_preview = const_cast<char*>(preview);
    return c;
}

}  // namespace

// "你" takes three bytes, so the selection 3 to 6 covers exactly "hao": the window shows "你" as
// settled and "hao" as highlighted code. The client text comes from the preview instead, so "好"
// stands where the window has the reading, and its cursor is at byte 6, the end of "你好".
TEST(PreeditLayout, ChosenWordsThenTheReading) {
    PreeditLayout layout;
    ASSERT_TRUE(layOutPreedit(context("你hao", 3, 6, "你好"), layout));
    ASSERT_EQ(layout.window.size(), 2u);
    EXPECT_EQ(layout.window[0].text, "你");
    EXPECT_EQ(layout.window[0].type, MSG_OTHER);
    EXPECT_EQ(layout.window[1].text, "hao");
    EXPECT_EQ(layout.window[1].type, MSG_HIGHLIGHT | MSG_CODE);
    ASSERT_EQ(layout.client.size(), 2u);
    EXPECT_EQ(layout.client[0].text, "你");
    EXPECT_EQ(layout.client[0].type, MSG_INPUT);
    EXPECT_EQ(layout.client[1].text, "好");
    EXPECT_EQ(layout.client[1].type, MSG_HIGHLIGHT);
    EXPECT_EQ(layout.clientCursor, 6);
}

// The selection 0 to 2 covers all of "u'", so no settled part comes before it and a single piece
// is left. A zeroed context, with null preedit and preview, gives false.
TEST(PreeditLayout, StrokeModeAndNothingToShow) {
    PreeditLayout layout;
    ASSERT_TRUE(layOutPreedit(context("u'", 0, 2, "u'"), layout));
    ASSERT_EQ(layout.window.size(), 1u);
    EXPECT_EQ(layout.window[0].text, "u'");
    EXPECT_EQ(layout.client[0].text, "u'");
    RimeContext empty{};
    EXPECT_FALSE(layOutPreedit(empty, layout));
    // Offsets beyond the text are clamped, never read past it.
    ASSERT_TRUE(layOutPreedit(context("ab", 5, 9, "x"), layout));
    // The empty check comes first because window[0] may be read only when a piece exists. Either
    // outcome is accepted for the selection 5 to 9 on two bytes, as long as no piece is longer
    // than the text.
    EXPECT_TRUE(layout.window.empty() || layout.window[0].text.size() <= 2);
}
