// The logging library's own helpers where they differ from sp's.
#include <gtest/gtest.h>

#include <regex>

#include "temp_home.h"
#include "vexlelog.h"

using wenlora::testing::TempDir;

namespace TV = TAVO_VEXLELOG;

namespace {

TEST(VexleLogUtils, SplitAndTrim) {
    std::vector<std::string> out;
    // The three flags are trim, skip blank fields and honour quotes, in that order. Quotes also
    // protect a separator when they start in mid-field, as in x='a;b' below.
    TV::split_str("a; b;;c", out, ";", true, true, false);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
    out.clear();
    TV::split_str("a; b;;c", out, ";", true, false, false);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "", "c"}));
    out.clear();
    TV::split_str("x='a;b';y", out, ";", true, false, true);
    EXPECT_EQ(out, (std::vector<std::string>{"x='a;b'", "y"}));
    out.clear();
    TV::split_str(std::string(450, 'p').c_str(), out, ";");
    // The cut is at 400 bytes here, against 399 in sp::split_str.
    EXPECT_EQ(out.at(0).size(), 400u);

    char blanks[] = " \t \t";
    EXPECT_EQ(TV::trim_str(blanks), 0);
    EXPECT_STREQ(blanks, "");
}

TEST(VexleLogUtils, PathNames) {
    // MAX_PATH_LEN does not include the terminator, hence the extra byte.
    char buf[TV::MAX_PATH_LEN + 1];
    // The dot in the folder x.d is not taken for an extension. In a.b.log just the part after the
    // last dot goes.
    EXPECT_STREQ(TV::pathname_to_noextname(buf, "/var/x.d/name", '/'), "name");
    EXPECT_STREQ(TV::pathname_to_noextname(buf, "/var/x/a.b.log", '/'), "a.b");
    EXPECT_STREQ(TV::pathname_to_name(buf, "/var/x/a.b.log", '/'), "a.b.log");
    EXPECT_STREQ(TV::pathname_to_path(buf, "/var/x/a.b.log", '/'), "/var/x/");

    char p[TV::MAX_PATH_LEN + 1] = "";
    EXPECT_STREQ(TV::cat_path(p, "a//b"), "a/b");
    char q[TV::MAX_PATH_LEN + 1] = "/nonexistent/x/";
    // The base ends in a slash and the tail begins with one, and they merge into one.
    EXPECT_STREQ(TV::cat_path(q, "/y"), "/nonexistent/x/y");

    EXPECT_TRUE(TV::is_abs_path("/a"));
    EXPECT_TRUE(TV::is_abs_path("\\\\srv"));
    // A drive letter with a colon is enough, even with no slash after it.
    EXPECT_TRUE(TV::is_abs_path("c:x"));
    EXPECT_FALSE(TV::is_abs_path("rel/a"));

    std::vector<std::string> tree;
    TV::path_to_dir_tree("/a/b", tree);
    // There is no empty first entry, unlike in the sp version.
    EXPECT_EQ(tree, (std::vector<std::string>{"/a", "/a/b"}));
}

TEST(VexleLogUtils, CreateDirectoryNeedsRecursionForSeveralLevels) {
    TempDir dir;
    const std::string deep = dir.file("x/y");
    // The parent x does not exist yet, so a single-level create cannot succeed.
    EXPECT_EQ(TV::create_directory(deep.c_str(), false, false), -1);
    EXPECT_EQ(TV::create_directory(deep.c_str(), false, true), 0);
    // The second argument makes an existing directory a failure, and the call above has just
    // created it.
    EXPECT_EQ(TV::create_directory(deep.c_str(), true, true), -1);
}

TEST(VexleLogUtils, FindFilesListsMatchingFoldersToo) {
    TempDir dir;
    wenlora::testing::makeDirs(dir.file("app_sub.vexlelog"));
    wenlora::testing::writeFile(dir.file("app_1.vexlelog"), "");
    wenlora::testing::writeFile(dir.file("app.log"), "");
    std::vector<std::string> found;
    EXPECT_EQ(TV::find_files((dir.path() + "/").c_str(), "app_*.vexlelog", found, false), 0);
    // The folder app_sub.vexlelog counts as well, so a caller that deletes or opens the results
    // must expect folders. app.log lacks the underscore and does not match.
    EXPECT_EQ(found.size(), 2u);
}

TEST(VexleLogUtils, Ln2AndWordTables) {
    EXPECT_EQ(TV::ln2(0), 0u);
    EXPECT_EQ(TV::ln2(1), 0u);
    // The logarithm of 3 is about 1.58 and the answer is 2, so the result is not simply rounded
    // down. 0 has no logarithm and gives 0, the same as 1.
    EXPECT_EQ(TV::ln2(3), 2u);
    EXPECT_EQ(TV::ln2(256), 8u);

    int value = 99;
    // Lookup ignores letter case and returns 0 when the word is found.
    EXPECT_EQ(TV::get_maped_token(value, "MEDIUM", VEXLELOG_LEVEL_WORDS), 0);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(TV::get_maped_token(value, "simple", VEXLELOG_STYLE_WORDS), 0);
    EXPECT_EQ(value, 61);
    EXPECT_EQ(TV::get_maped_token(value, "nope", VEXLELOG_LEVEL_WORDS), -1);
    // An unknown word leaves the output alone, so the 61 from the lookup before is still there.
    EXPECT_EQ(value, 61);
}

TEST(VexleLogUtils, TimeTexts) {
    char buf[TV::TIME_BUF_LEN];
    // This form has no colon, slash or blank, which makes it usable inside a file name. The other
    // two forms end in milliseconds.
    EXPECT_TRUE(std::regex_match(TV::cur_time(buf, true, false),
                                 std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")));
    EXPECT_TRUE(std::regex_match(TV::cur_time(buf, false, true),
                                 std::regex(R"(\d\d:\d\d:\d\d \d{3})")));
    EXPECT_TRUE(std::regex_match(TV::cur_time(buf, false, false),
                                 std::regex(R"(\d\d/\d\d/\d\d-\d\d:\d\d:\d\d \d{3})")));
    EXPECT_EQ(TV::file_mtime_str("/nonexistent"), "");
}

TEST(VexleLogUtils, Char2WcharConvertsLongTexts) {
    // Long enough to show that the conversions are not cut at a small fixed buffer size. The count
    // is the number of wide characters, without the closing zero.
    const std::string text(30000, 'w');
    size_t count = 0;
    EXPECT_EQ(TV::char2wchar(text.c_str(), &count), std::wstring(30000, L'w'));
    EXPECT_EQ(count, 30000u);
    EXPECT_EQ(TV::wchar2char(std::wstring(30000, L'n').c_str()), std::string(30000, 'n'));
}

}  // namespace
