/*
 * Pins the behaviour of the sp string, path and file helpers, including their limits and their
 * differing ways of reporting failure. The string tests feed literal text and compare results,
 * with a double-byte flag where GBK pairs must not be cut. The path and file tests work inside a
 * TempDir, since several results depend on what exists on disk.
 */
#include "sutils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "temp_home.h"

using wenlora::testing::TempDir;
using wenlora::testing::makeDirs;
using wenlora::testing::writeFile;

namespace {

TEST(SpTrim, RemovesControlCharactersAndTheTrimCharacter) {
    std::string s = " \tab\r\n";
    // The return value is the length left after trimming, here 2 for "ab", and a null pointer
    // counts as length 0.
    EXPECT_EQ(sp::trim_str(s, ' ', false), 2);
    EXPECT_EQ(s, "ab");

    char buf[] = "    ";
    EXPECT_EQ(sp::trim_str(buf, ' ', false), 0);
    EXPECT_STREQ(buf, "");

    EXPECT_EQ(sp::trim_str(static_cast<char*>(nullptr), ' ', false), 0);
}

TEST(SpTrim, DoubleByteModeKeepsGbkTrailBytesAndTrimsIdeographicSpace) {
    // GBK "\xD6\x20" style trail bytes are content in double-byte mode; the
    // ideographic space A1 A1 is trimmed.
    std::string s = "\xA1\xA1 \xC4\x20\xA1\xA1";
    // From the left, the pair A1 A1 and then the single space go. C4 20 is kept as one character,
    // although its second byte equals the trim character. In single-byte mode below, that same
    // 0x20 is trimmed.
    sp::trim_str(s, ' ', true);
    EXPECT_EQ(s, "\xC4\x20");

    std::string single = "\xC4\x20";
    sp::trim_str(single, ' ', false);
    EXPECT_EQ(single, "\xC4");
}

TEST(SpTrim, TrimSetAppliesEachCharacterInTurn) {
    std::string key = " ;a;b;\t\r";
    // The space pass must also drop the trailing tab and return as control characters. Only then
    // is the last ';' at the end of the text, where the ';' pass can remove it.
    sp::trim_str(key, " ;\t\r", false);
    EXPECT_EQ(key, "a;b");
}

// One row of the table below. The flags are passed to split_str in the order they are declared,
// and the double-byte flag that follows them stays false.
struct SplitCase {
    const char* text;
    const char* seps;
    bool trim, ignore_blank, supp_quote, trim_quote;
    std::vector<std::string> expected;
};

TEST(SpSplit, Table) {
    // Neighbouring rows show what a flag changes. "Ctrl++" has two separators and so three fields,
    // of which ignore_blank keeps one. In the quote rows the ';' inside 'a;b' does not split, and
    // trim_quote then removes the quotes. An unclosed quote runs to the end of the text, and empty
    // text gives no field at all, not one blank field.
    const SplitCase cases[] = {
        {"Ctrl++", "+", true, false, false, false, {"Ctrl", "", ""}},
        {"Ctrl++", "+", true, true, false, false, {"Ctrl"}},
        {"a; b;;c", ";", true, true, false, false, {"a", "b", "c"}},
        {"a; b;;c", ";", false, false, false, false, {"a", " b", "", "c"}},
        {"x;'a;b';y", ";", true, false, true, false, {"x", "'a;b'", "y"}},
        {"x;'a;b';y", ";", true, false, true, true, {"x", "a;b", "y"}},
        {"\"q", ";", true, false, true, true, {"q"}},
        {"", ";", true, false, false, false, {}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(sp::split_str(c.text, out, c.seps, c.trim, c.ignore_blank, c.supp_quote,
                                c.trim_quote, false),
                  0);
        EXPECT_EQ(out, c.expected) << "text: " << c.text;
    }
}

TEST(SpSplit, GbkCharacterWhoseTrailByteIsASeparatorStaysWhole) {
    // 0x81 0x7C: a two-byte character whose trail byte is "|".
    std::vector<std::string> out;
    sp::split_str("a|\x81\x7C|b", out, "|", true, false, false, false, true);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "\x81\x7C", "b"}));
}

TEST(SpSplit, FieldsAreCutAt399Bytes) {
    std::vector<std::string> out;
    sp::split_str(std::string(500, 'x') + ";y", out, ";");
    ASSERT_EQ(out.size(), 2u);
    // The 101 bytes over the limit are lost; they do not spill into a further field, which is why
    // the count above is still 2.
    EXPECT_EQ(out[0].size(), 399u);
}

TEST(SpReplace, ReplacesEveryOccurrenceAndTerminates) {
    EXPECT_EQ(sp::str_replace("Ctrl+Alt+Z", "Alt", "Shift"), "Ctrl+Shift+Z");
    // Inserted text is not searched again, otherwise replacing "a" by "aa" would never end.
    EXPECT_EQ(sp::str_replace("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(sp::str_replace(" x ", "x", "y", true), "y");
    // An empty search text has nothing to find, so the input comes back unchanged.
    EXPECT_EQ(sp::str_replace("abc", "", "z"), "abc");
}

TEST(SpPath, DirTree) {
    std::vector<std::string> out;
    EXPECT_EQ(sp::path_to_dir_tree("/a/b", out), 0);
    // The empty first entry is what precedes the leading slash. A trailing slash adds no further
    // level, as the next case shows.
    EXPECT_EQ(out, (std::vector<std::string>{"", "/a", "/a/b"}));
    out.clear();
    sp::path_to_dir_tree("/a/b/", out);
    EXPECT_EQ(out, (std::vector<std::string>{"", "/a", "/a/b"}));
    out.clear();
    EXPECT_EQ(sp::path_to_dir_tree("", out), -1);
    EXPECT_EQ(sp::path_to_dir_tree(nullptr, out), -1);
}

TEST(SpPath, CreateDirectory) {
    TempDir dir;
    // With the second argument true, a directory that already exists is a failure; with false it
    // is a success. The third argument allows missing parents to be created, without which x/y/z
    // fails because x is not there.
    EXPECT_EQ(sp::create_directory(dir.path().c_str(), true, true), -1);
    EXPECT_EQ(sp::create_directory(dir.path().c_str(), false, true), 0);
    const std::string deep = dir.file("x/y/z");
    EXPECT_EQ(sp::create_directory(deep.c_str(), false, false), -1);
    EXPECT_EQ(sp::create_directory(deep.c_str(), false, true), 0);
    EXPECT_TRUE(sp::is_dir_exist(deep));

    writeFile(dir.file("file"), "x");
    // This failure comes back as a positive errno value, so a caller testing for -1 or for a
    // negative result would miss it.
    EXPECT_EQ(sp::create_directory(dir.file("file/sub").c_str(), false, true), EEXIST)
        << "a level that exists as a file";
}

TEST(SpPath, NormalizeCollapsesAndMarksDirectories) {
    char p[sp::SP_MAX_PATH] = "a//b\\c";
    EXPECT_EQ(sp::normalize_path(p, '/'), 5);
    EXPECT_STREQ(p, "a/b/c");

    TempDir dir;
    char d[sp::SP_MAX_PATH];
    std::snprintf(d, sizeof d, "%s//", dir.path().c_str());
    sp::normalize_path(d, '/');
    // An existing directory ends in exactly one slash, whether the input had two or none.
    EXPECT_EQ(std::string(d), dir.path() + "/");
    std::snprintf(d, sizeof d, "%s", dir.path().c_str());
    sp::normalize_path(d, '/');
    EXPECT_EQ(std::string(d), dir.path() + "/");
}

TEST(SpPath, CatPath) {
    char p[sp::SP_MAX_PATH] = "/nonexistent-home/u";
    ASSERT_NE(sp::cat_path(p, "/x", '/'), nullptr);
    EXPECT_STREQ(p, "/nonexistent-home/u/x");

    char empty[sp::SP_MAX_PATH] = "";
    // No separator is put after an empty base, so a relative path does not turn into an absolute
    // one.
    sp::cat_path(empty, "x//y", '/');
    EXPECT_STREQ(empty, "x/y");

    EXPECT_EQ(sp::cat_path(std::string("/a/"), std::string("/b")), "/a/b");
}

TEST(SpPath, CatPathNearTheBufferLimit) {
    // 250 + 9 = 259 bytes: the separator makes 260, which no longer fits
    // the terminator.
    std::string head = "/" + std::string(249, 'h');
    char p[sp::SP_MAX_PATH];
    std::snprintf(p, sizeof p, "%s", head.c_str());
    EXPECT_EQ(sp::cat_path(p, "123456789", '/'), nullptr);
    // A refused join leaves the buffer as it was, so the same head can be used again below.
    EXPECT_EQ(std::string(p), head);

    // 250 + 8 + separator = 259 bytes: fits.
    ASSERT_NE(sp::cat_path(p, "12345678", '/'), nullptr);
    EXPECT_EQ(std::strlen(p), 259u);

    // Lengths adding up to 261 are refused before anything is touched.
    std::snprintf(p, sizeof p, "%s", std::string(200, 'a').c_str());
    EXPECT_EQ(sp::cat_path(p, std::string(61, 'b').c_str(), '/'), nullptr);
    EXPECT_EQ(std::string(p), std::string(200, 'a'));
    // The string overload has no null to return and reports the refusal as an empty string.
    EXPECT_EQ(sp::cat_path(std::string(200, 'a'), std::string(61, 'b')), "");
}

TEST(SpPath, PathnameToPath) {
    char buf[sp::SP_MAX_PATH];
    EXPECT_STREQ(sp::pathname_to_path(buf, "/x/y/name.log", '/'), "/x/y/");
    // A bare name has no directory part and gives an empty string, not "./".
    EXPECT_STREQ(sp::pathname_to_path(buf, "name.log", '/'), "");
    EXPECT_FALSE(sp::get_bin_path().empty());
    EXPECT_EQ(sp::get_bin_path().back(), '/');
}

TEST(SpFiles, ExistenceAndTimes) {
    TempDir dir;
    const std::string f = dir.file("f");
    // A missing file has time 0 here, while get_file_time() below reports it as -1.
    EXPECT_EQ(sp::get_file_mtime(f), 0);
    writeFile(f, "x");
    EXPECT_TRUE(sp::is_file_exist(f));
    EXPECT_FALSE(sp::is_dir_exist(f));
    EXPECT_FALSE(sp::is_file_exist(dir.path()));
    EXPECT_GT(sp::get_file_mtime(f), 0);
    time_t c, m;
    EXPECT_EQ(sp::get_file_time(dir.file("missing").c_str(), &c, &m), -1);
    // A null path is answered with 0, unlike a missing file, so 0 alone does not prove that c and
    // m were filled.
    EXPECT_EQ(sp::get_file_time(nullptr, &c, &m), 0);
}

TEST(SpMatch, Table) {
    // These are not shell globs. A '*' followed by text stops at the first place that text occurs,
    // so "*.conf" takes "a" from "a.conf.conf" and then fails on the leftover ".conf". A trailing
    // '*' needs at least one more character, so "ab*" rejects "ab". Letter case counts.
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*.conf", "x.conf", true},      {"*.conf", "a.conf.conf", false},
        {"a?c", "abc", true},            {"a?c", "ac", false},
        {"A*", "abc", false},            {"ab*", "ab", false},
        {"ab*", "abc", true},            {"l*.log", "long.log", true},
        {"l*.log", "l.log.bak", false},  {"x_*.vexlelog", "x_2024-01-05_13-45-12.vexlelog", true},
        {"x_*.vexlelog", "x.log", false}, {"*?", "a", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sp::match_string(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
    EXPECT_FALSE(sp::match_string(nullptr, "a"));
    std::string longPattern = std::string(400, 'a') + "*";
    EXPECT_TRUE(sp::match_string(longPattern.c_str(), (std::string(401, 'a')).c_str()));
}

TEST(SpFiles, FileListFiltersAndRecurses) {
    TempDir dir;
    makeDirs(dir.file("a.conf.d"));
    writeFile(dir.file("one.conf"), "");
    writeFile(dir.file("two.txt"), "");
    writeFile(dir.file("a.conf.d/three.conf"), "");

    std::vector<std::string> flat;
    EXPECT_EQ(sp::get_file_list(dir.path().c_str(), flat, "*.conf", false), 0);
    EXPECT_EQ(flat, (std::vector<std::string>{dir.file("one.conf")}));

    std::vector<std::string> all;
    EXPECT_EQ(sp::get_file_list(dir.path().c_str(), all, nullptr, true), 0);
    // Directory order is unspecified, so the list is sorted before it is compared. The folder
    // a.conf.d is not listed itself, just the file inside it.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{dir.file("a.conf.d/three.conf"), dir.file("one.conf"),
                                             dir.file("two.txt")}));

    std::vector<std::string> none;
    EXPECT_EQ(sp::get_file_list(dir.file("missing").c_str(), none, nullptr, false), ENOENT);
}

}  // namespace
