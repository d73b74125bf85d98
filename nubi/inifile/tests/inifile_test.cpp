/*
 * Drives IniFile through parsing, typed look-ups, edits and saving, and compares the resulting
 * values, codes, messages and text. Most tests work in memory: parse() fills an object from a
 * string, the test queries or changes it, and saved() renders it, so one comparison covers both
 * reader and writer. Round-trip tests feed that rendering to a second IniFile and compare the two
 * objects. The IniFileOnDisk tests go through Load, Save and SaveAs on a temporary folder, because
 * the guard against overwriting a partly loaded file sits in SaveAs and not in SaveToStream.
 */
#include "inifile.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <sstream>

#include "temp_home.h"

using inifile::IniFile;
using wenlora::testing::TempDir;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

// Returns the load code unchanged. LoadFromStream releases the old content first, so parsing into
// a used object replaces what it held instead of merging.
int parse(IniFile& ini, const std::string& text) {
    std::istringstream in(text);
    return ini.LoadFromStream(in);
}

// Goes straight to SaveToStream, which does not look at the incomplete-load state; that refusal
// can be tested only through Save or SaveAs.
std::string saved(const IniFile& ini) {
    std::ostringstream out;
    ini.SaveToStream(out);
    return out.str();
}

TEST(IniFile, KeepsCommentsOrderAndBlankLines) {
    IniFile ini;
    ASSERT_EQ(parse(ini, "#top\n[common]\na = 1 # one\n\nb=x=y\n"), 0);
    // One header gives two sections, because LoadFromStream puts an unnamed section in front
    // before it reads a line.
    EXPECT_EQ(ini.GetSectionNum(), 2);
    std::string v;
    // An empty key addresses the section itself, so this is the comment above the header.
    EXPECT_EQ(ini.GetComment("common", "", &v), 0);
    EXPECT_EQ(v, "#top\n");
    EXPECT_EQ(ini.GetRightComment("common", "a", &v), 0);
    EXPECT_EQ(v, "one");
    EXPECT_EQ(ini.GetComment("common", "b", &v), 0);
    // A blank line is collected like a comment line, so the gap above b is stored as a comment
    // holding one line break.
    EXPECT_EQ(v, "\n");
    // Blanks around "=" and after "#" are not kept, so "a = 1 # one" becomes "a=1 #one"; the
    // comment line and the blank line come back as they were.
    EXPECT_EQ(saved(ini), "#top\n[common]\na=1 #one\n\nb=x=y\n");
}

// Rows hold an input line, the value and right comment expected from it, and the line written
// back. In "k=a#b" an unquoted "#" starts the comment without a blank before it, while between
// closed quotes it belongs to the value.
TEST(IniFile, LineTable) {
    const struct {
        const char* line;
        const char* value;
        const char* rightComment;
        const char* written;
    } cases[] = {
        {"k = v", "v", "", "k=v"},
        {"k=a=b", "a=b", "", "k=a=b"},
        {"k=v # note", "v", "note", "k=v #note"},
        {"k=\"q\"", "\"q\"", "", "k=\"q\""},
        {"k=a#b", "a", "b", "k=a #b"},
        // Quoted values as the Qt programs write them keep their "#".
        {"conflict_name=\"a,b#c\"", "\"a,b#c\"", "", "conflict_name=\"a,b#c\""},
        {"k=\"a\\\"#b\" # c", "\"a\\\"#b\"", "c", "k=\"a\\\"#b\" #c"},
        {"k = \"x\" #\"y#z\"", "\"x\"", "\"y#z\"", "k=\"x\" #\"y#z\""},
        {"k=\"open#", "\"open", "", "k=\"open"},
        // Any blank the reader trims may stand before a quoted value.
        {"k=\v\"a#b\"", "\"a#b\"", "", "k=\"a#b\""},
        {"=v", "v", "", "=v"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ASSERT_EQ(parse(ini, std::string("[s]\n") + c.line + "\n"), 0) << c.line;
        // The key ends at the first "=", so "k=a=b" is looked up as "k" and "=v" as the empty key.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        std::string trimmedKey = key;
        while (!trimmedKey.empty() && trimmedKey.back() == ' ') trimmedKey.pop_back();
        std::string v, rc;
        EXPECT_EQ(ini.GetStringValue("s", trimmedKey, &v), 0) << c.line;
        EXPECT_EQ(v, c.value) << c.line;
        // The return code is not checked; rc starts out empty, which is also what rows without a
        // right comment expect.
        ini.GetRightComment("s", trimmedKey, &rc);
        EXPECT_EQ(rc, c.rightComment) << c.line;
        EXPECT_EQ(saved(ini), std::string("[s]\n") + c.written + "\n") << c.line;
    }
}

// What editors leave in a file (CRLF line ends, a UTF-8 byte-order mark) is
// read like a plain file and not written back.
TEST(IniFile, EditorQuirksAreReadAndNotWrittenBack) {
    const struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"[s]\r\n  k = v \r\n\r\n# c\r\nm=n\r\n", "[s]\nk=v\n\n# c\nm=n\n"},
        {"\xEF\xBB\xBF[s]\nk=v\n", "[s]\nk=v\n"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        // In the first row "\r" goes from the end of the lines, so the line holding nothing else
        // counts as blank and is saved as a bare line break. The indentation of k goes too.
        ASSERT_EQ(parse(ini, c.text), 0) << c.text;
        std::string v;
        ini.GetStringValue("s", "k", &v);
        EXPECT_EQ(v, "v") << c.text;
        EXPECT_EQ(saved(ini), c.saved);
    }
}

// The file's own mark goes; a key's mark behind it is the key's.
TEST(IniFile, AKeyStartingWithAByteOrderMarkOnTheFirstLineKeepsIt) {
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& text : {mark + mark + "k=v #c\n", mark + mark + "k=v\n[s]\nk=w\n"}) {
        IniFile ini;
        ASSERT_EQ(parse(ini, text), 0);
        std::string v;
        EXPECT_EQ(ini.GetStringValue("", mark + "k", &v), 0);
        EXPECT_EQ(v, "v");
        // The reader drops the first mark and leaves the second in the key. The saved text would
        // then begin with the key's mark, so SaveToStream writes one more before it; without that,
        // the next load would strip the key's own.
        EXPECT_EQ(saved(ini), text);
    }
}

// "[]" is rejected as empty by the line reader, but "[ ]" passes it and yields an empty name. That
// name collides with the unnamed section created at the start of the load, hence the duplicate
// code. The last row shows that the message carries the line without its right comment.
TEST(IniFile, HeaderErrors) {
    const struct {
        const char* text;
        int code;
        const char* message;
    } cases[] = {
        {"[]\n", inifile::ERR_SECTION_EMPTY, "section name is empty"},
        {"[abc\n", inifile::ERR_UNMATCHED_BRACKETS, "no matched ] found"},
        {"[ ]\n", inifile::ERR_SECTION_ALREADY_EXISTS, "section already exist"},
        {"[a]\n[a]\n", inifile::ERR_SECTION_ALREADY_EXISTS, "section aalready exist"},
        {"[a]\nbroken # x\n", inifile::ERR_PARSE_KEY_VALUE_FAILED, "parse line failed:broken"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        EXPECT_EQ(parse(ini, c.text), c.code) << c.text;
        EXPECT_EQ(ini.GetErrMsg(), c.message) << c.text;
    }
}

TEST(IniFile, TypedGetters) {
    IniFile ini;
    ASSERT_EQ(parse(ini, "[b]\nu=TRUE\nm=True\no=1\nf=false\nz=0\nno=no\nyes=yes\n"
                         "[n]\ni= -12x\nbad=abc\nd=2.5\n"),
              0);
    const struct {
        const char* key;
        bool expected;
    } bools[] = {{"u", true}, {"m", true}, {"o", true}, {"f", false}, {"z", false}};
    for (const auto& c : bools) {
        // Starting from the opposite value makes a getter that stores nothing fail the check.
        bool v = !c.expected;
        EXPECT_EQ(ini.GetBoolValue("b", c.key, &v), 0);
        EXPECT_EQ(v, c.expected) << c.key;
    }
    bool v = true;
    // Success here means that the key was found, not that its text was a boolean: "no" returns 0
    // and v keeps its earlier value.
    EXPECT_EQ(ini.GetBoolValue("b", "no", &v), 0);
    EXPECT_TRUE(v) << "other texts leave the variable alone";
    v = false;
    ini.GetBoolValueOrDefault("b", "yes", &v, true);
    EXPECT_FALSE(v) << "the default is only for failed look-ups";
    ini.GetBoolValueOrDefault("b", "missing", &v, true);
    EXPECT_TRUE(v);

    int i = 5;
    // The blank after "=" is trimmed and reading stops at the first character that is no digit, so
    // " -12x" gives -12.
    EXPECT_EQ(ini.GetIntValue("n", "i", &i), 0);
    EXPECT_EQ(i, -12);
    i = 5;
    EXPECT_EQ(ini.GetIntValue("n", "bad", &i), inifile::ERR_NOT_A_NUMBER);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(ini.GetErrMsg(), "not a number: bad=abc");
    ini.GetIntValueOrDefault("n", "bad", &i, 7);
    EXPECT_EQ(i, 7) << "a value that is no number takes the default";
    ini.GetIntValueOrDefault("n", "missing", &i, 7);
    EXPECT_EQ(i, 7);
    i = 5;
    EXPECT_EQ(ini.GetIntValue("n", "missing", &i), inifile::ERR_NOT_FOUND_KEY);
    EXPECT_EQ(i, 0) << "a failed look-up still stores 0";
    EXPECT_EQ(ini.GetErrMsg(), "not find the key missing");
    EXPECT_EQ(ini.GetIntValue("nope", "i", &i), inifile::ERR_NOT_FOUND_SECTION);
    EXPECT_EQ(ini.GetErrMsg(), "not find the section nope");
    double d = 0;
    EXPECT_EQ(ini.GetDoubleValue("n", "d", &d), 0);
    EXPECT_DOUBLE_EQ(d, 2.5);
}

// The limits are those of a 32-bit int: 2147483647 is accepted, while 2147483648 and -2147483649
// lie one step outside and are reported as no number rather than clamped or wrapped.
TEST(IniFile, IntegersAreReadOnlyWhenTheValueStartsWithOne) {
    IniFile ini;
    ASSERT_EQ(parse(ini, "[n]\nplain=42\nsigned=+7\ntail=3 pages\nempty=\nword=five\nsign=-\n"
                         "huge=2147483648\nsmall=-2147483649\nlargest=2147483647\n"),
              0);
    const struct {
        const char* key;
        int code;
        int stored;
    } cases[] = {
        {"plain", 0, 42},
        {"signed", 0, 7},
        {"tail", 0, 3},
        {"largest", 0, 2147483647},
        {"empty", inifile::ERR_NOT_A_NUMBER, 0},
        {"word", inifile::ERR_NOT_A_NUMBER, 0},
        {"sign", inifile::ERR_NOT_A_NUMBER, 0},
        {"huge", inifile::ERR_NOT_A_NUMBER, 0},
        {"small", inifile::ERR_NOT_A_NUMBER, 0},
    };
    for (const auto& c : cases) {
        // -1 is not an expected result in the table, so a stored 0 proves that the getter wrote to
        // the variable even when it failed.
        int value = -1;
        EXPECT_EQ(ini.GetIntValue("n", c.key, &value), c.code) << c.key;
        EXPECT_EQ(value, c.stored) << c.key;
        // The default replaces the 0 left by a failed read; a readable value such as "3 pages"
        // still gives 3, not 99.
        ini.GetIntValueOrDefault("n", c.key, &value, 99);
        EXPECT_EQ(value, c.code == 0 ? c.stored : 99) << c.key;
    }
}

TEST(IniFile, DuplicateKeysAndSetters) {
    IniFile ini;
    ASSERT_EQ(parse(ini, "top=1\n[s]\n# about k\nk=first\nk=second\n"), 0);
    std::string v;
    ini.GetStringValue("s", "k", &v);
    EXPECT_EQ(v, "first");
    std::vector<std::string> all;
    // GetStringValue stops at the first of the equal keys, whereas GetValues collects them in file
    // order.
    EXPECT_EQ(ini.GetValues("s", "k", &all), 0);
    EXPECT_EQ(all, (std::vector<std::string>{"first", "second"}));
    ini.GetStringValue("", "top", &v);
    EXPECT_EQ(v, "1");

    // With duplicate keys the setter changes the first one, the same one GetStringValue reads, and
    // leaves "second" in place.
    EXPECT_EQ(ini.SetStringValue("s", "k", "changed"), 0);
    EXPECT_EQ(ini.SetIntValue("new", "n", 3), 0);
    EXPECT_EQ(ini.SetBoolValue("new", "b", true), 0);
    // Doubles are written with six decimals, so 1.5 is saved as "1.500000".
    EXPECT_EQ(ini.SetDoubleValue("new", "d", 1.5), 0);
    EXPECT_EQ(saved(ini), "top=1\n[s]\nk=changed\nk=second\n[new]\nn=3\nb=true\nd=1.500000\n")
        << "setting drops the comment above; new keys go to the end";

    // Removes one entry, not all with that name: "changed" goes and "second" becomes the value
    // found.
    ini.DeleteKey("s", "k");
    ini.GetStringValue("s", "k", &v);
    EXPECT_EQ(v, "second");
    ini.DeleteSection("new");
    EXPECT_FALSE(ini.HasSection("new"));
    EXPECT_FALSE(ini.HasKey("new", "n"));
    EXPECT_TRUE(ini.HasKey("s", "k"));
    std::vector<std::string> names;
    // The unnamed section is counted and listed as an empty name.
    EXPECT_EQ(ini.GetSections(&names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"", "s"}));
}

TEST(IniFile, CommentsThroughTheApi) {
    IniFile ini;
    // Setting a value creates the missing section and key, while SetComment below requires both to
    // exist.
    ini.SetStringValue("s", "k", "v");
    EXPECT_EQ(ini.SetComment("s", "k", "# about\n"), 0);
    EXPECT_EQ(ini.SetRightComment("s", "k", "right"), 0);
    EXPECT_EQ(ini.SetRightComment("s", "", "header"), 0);
    EXPECT_EQ(ini.SetComment("x", "", "c"), inifile::ERR_NOT_FOUND_SECTION);
    EXPECT_EQ(ini.GetErrMsg(), "Not find the section x");
    EXPECT_EQ(ini.SetComment("s", "missing", "c"), inifile::ERR_NOT_FOUND_KEY);
    EXPECT_EQ(saved(ini), "[s] #header\n# about\nk=v #right\n");

    // The unnamed section has no header, so its keys must come before the first one; written after
    // "[s]" they would load as keys of s.
    ini.SetStringValue("", "first", "1");
    EXPECT_EQ(saved(ini), "first=1\n[s] #header\n# about\nk=v #right\n")
        << "the unnamed section goes to the front";
}

// Whatever the library accepts, it saves as text that loads back the same.
TEST(IniFile, AwkwardNamesAndValuesLoadBackTheSame) {
    // These texts hold characters that mean something to the reader: "#", "=", brackets, quotes,
    // backslashes and a leading byte-order mark. The writer has to render them so that they are
    // not taken for syntax.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* rightComment;
    } cases[] = {
        {"s", "k", "a#b", ""},
        {"s", "k", "x\\#y", "note"},
        {"s", "k", "\"q\"#r", ""},
        {"s", "k", "\"open#", ""},
        {"s", "k", "a\\b", ""},
        {"s", "k", "\\", "c"},
        {"s", "k", "=x", "c#d"},
        {"s", "k=1", "v", ""},
        {"s", "[k", "v", ""},
        {"s", "#k", "v", ""},
        {"s", "k\\", "v", ""},
        {"s", "", "v", ""},
        {"a=\"#b", "k", "v", ""},
        {"x]y", "k", "v", "r"},
        {"x\\", "k", "v", ""},
        {"[", "k", "v", ""},
        {"", "\xEF\xBB\xBFk", "v", ""},
        {"", "\xEF\xBB\xBF[k", "v", "c"},
        {"节#", "键=", "值#", "注"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ASSERT_EQ(ini.SetStringValue(c.section, c.key, c.value), 0) << c.section << "/" << c.key;
        if (*c.rightComment) ini.SetRightComment(c.section, c.key, c.rightComment);
        // A section written after the awkward one shows whether a badly rendered name, value or
        // comment swallows or breaks the lines that follow.
        ini.SetStringValue("after", "k", "v");
        const std::string text = saved(ini);

        IniFile back;
        ASSERT_EQ(parse(back, text), 0) << text;
        std::string v, rc;
        EXPECT_EQ(back.GetStringValue(c.section, c.key, &v), 0) << text;
        EXPECT_EQ(v, c.value) << text;
        back.GetRightComment(c.section, c.key, &rc);
        EXPECT_EQ(rc, c.rightComment) << text;
        EXPECT_TRUE(back.HasKey("after", "k")) << text;
        EXPECT_EQ(saved(back), text) << "a second round changes nothing";
    }
}

TEST(IniFile, TextThatCannotBeSavedIsRefused) {
    // A line break would split the entry, and blanks or "\r" at an edge would be trimmed on
    // reading, so these texts could not load back unchanged.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"s", "k", "a\nb"}, {"s", "k", "v "}, {"s", " k", "v"}, {"s\r", "k", "v"}, {"s", "k", "\tv"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        // The value is stored first so that the check below can show that a refused call leaves it
        // alone.
        ini.SetStringValue("s", "k", "kept");
        EXPECT_EQ(ini.SetStringValue(c.section, c.key, c.value), inifile::ERR_UNSAVABLE_TEXT) << c.value;
        EXPECT_NE(ini.GetErrMsg().find("cannot save"), std::string::npos);
        std::string v;
        ini.GetStringValue("s", "k", &v);
        EXPECT_EQ(v, "kept");
    }
    IniFile ini;
    ini.SetStringValue("s", "k", "v");
    // Right comments follow the same rule: a break would end the line, and the blank in front of "
    // note" would be lost, as in "# one", which reads as "one".
    EXPECT_EQ(ini.SetRightComment("s", "k", "one\ntwo"), inifile::ERR_UNSAVABLE_TEXT);
    EXPECT_EQ(ini.SetRightComment("s", "k", " note"), inifile::ERR_UNSAVABLE_TEXT);
}

// A value opening a double quote reads up to the quote that closes it: a
// right comment holding one would be read into the value. Whichever of the
// two comes second is refused, and what is kept still reads back.
TEST(IniFile, AValueAndARightCommentThatWouldMergeAreRefused) {
    // With an open quote, the quote in x"y would close the value, so the "#" between them would
    // count as value text. The accepted rows lack one half of that: the comment's quote is
    // escaped, the value is already closed, or it does not begin with a quote.
    const struct {
        const char* value;
        const char* rightComment;
        bool accepted;
    } cases[] = {
        {"\"open", "x\"y", false},
        {"\"", "\"", false},
        {"\"open", "x\\\"y", true},   // an escaped quote closes nothing
        {"\"closed\"", "x\"y", true},
        {"plain\"", "x\"y", true},
    };
    for (const auto& c : cases) {
        // Both orders are tried because SetStringValue and SetRightComment must each check against
        // what the other has already stored.
        for (bool commentFirst : {false, true}) {
            IniFile ini;
            // When the comment goes first, a harmless "v" creates the key, since a right comment
            // needs an existing one.
            const char* first = commentFirst ? "v" : c.value;
            ASSERT_EQ(ini.SetStringValue("s", "k", first), 0);
            int rc;
            if (commentFirst) {
                ASSERT_EQ(ini.SetRightComment("s", "k", c.rightComment), 0);
                rc = ini.SetStringValue("s", "k", c.value);
            } else {
                rc = ini.SetRightComment("s", "k", c.rightComment);
            }
            const std::string what = std::string(c.value) + " / " + c.rightComment;
            EXPECT_EQ(rc, c.accepted ? 0 : inifile::ERR_UNSAVABLE_TEXT) << what;
            if (!c.accepted) {
                EXPECT_NE(ini.GetErrMsg().find("cannot save"), std::string::npos) << what;
            }

            // The stored pair is read from ini rather than taken from the row, because after a
            // refusal it differs by order: the row's value with no comment, or "v" with the row's
            // comment.
            std::string value, rightComment;
            ini.GetStringValue("s", "k", &value);
            ini.GetRightComment("s", "k", &rightComment);
            IniFile back;
            ASSERT_EQ(parse(back, saved(ini)), 0) << what;
            std::string v, r;
            back.GetStringValue("s", "k", &v);
            back.GetRightComment("s", "k", &r);
            EXPECT_EQ(v, value) << what;
            EXPECT_EQ(r, rightComment) << what;
        }
    }
}

// Comment text set through the API never turns into keys or headers.
TEST(IniFile, CommentLinesStayComments) {
    IniFile ini;
    ini.SetStringValue("s", "k", "v");
    ASSERT_EQ(ini.SetComment("s", "k", "plain words\n[x]\n# real\n"), 0);
    const std::string text = saved(ini);
    // Lines that would read as something other than a comment or blank get a "#" in front, here
    // "plain words" and "[x]"; "# real" is already a comment and is not marked twice.
    EXPECT_EQ(text, "[s]\n#plain words\n#[x]\n# real\nk=v\n");
    IniFile back;
    EXPECT_EQ(parse(back, text), 0);
    // The unnamed section and s; had "[x]" been read as a header there would be three.
    EXPECT_EQ(back.GetSectionNum(), 2);

    // A comment set without its last line break still leaves the header
    // and the first key on lines of their own.
    IniFile unbroken;
    unbroken.SetStringValue("", "top", "1");
    unbroken.SetStringValue("t", "k", "v");
    // The unnamed section can have a comment although it has no header; it is written above the
    // first key. On loading, that text belongs to the key top instead, because comments go to the
    // next key or header.
    ASSERT_EQ(unbroken.SetComment("", "", "# above all"), 0);
    ASSERT_EQ(unbroken.SetComment("t", "", "# above t"), 0);
    EXPECT_EQ(saved(unbroken), "# above all\ntop=1\n# above t\n[t]\nk=v\n");
    IniFile again;
    ASSERT_EQ(parse(again, saved(unbroken)), 0);
    EXPECT_TRUE(again.HasKey("", "top"));
    EXPECT_TRUE(again.HasKey("t", "k"));
}

// LoadFromStream holds comment text until a key or header takes it, so text still pending at the
// end of the input is dropped.
TEST(IniFile, CommentsAfterTheLastKeyAreNotKept) {
    IniFile ini;
    ASSERT_EQ(parse(ini, "[s]\nk=v\n# trailing\n\n"), 0);
    EXPECT_EQ(saved(ini), "[s]\nk=v\n");
}

// GoogleTest builds a new fixture object for each test, so files are not shared between them
// through these members.
class IniFileOnDisk : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initializer uses it; members are initialized in
    // declaration order.
    TempDir dir_;
    std::string path_ = dir_.file("inputmethod.ini");
};

TEST_F(IniFileOnDisk, MissingFileIsCreatedBySave) {
    IniFile ini;
    // Load remembers the path even when opening fails. As nothing exists there, the load does not
    // count as incomplete and Save may create the file.
    EXPECT_EQ(ini.Load(path_), inifile::ERR_OPEN_FILE_FAILED);
    EXPECT_EQ(ini.GetErrMsg(), "open" + path_ + " file failed");
    ini.SetIntValue("common", "enzh", 1);
    ASSERT_EQ(ini.Save(), 0);
    EXPECT_EQ(readFile(path_), "[common]\nenzh=1\n");
}

TEST_F(IniFileOnDisk, QtQuotedValueSurvivesLoadAndSave) {
    const std::string text = "[common]\nconflict_name=\"a.exe,b#2\"\nenzh=1\n";
    writeFile(path_, text);
    IniFile ini;
    ASSERT_EQ(ini.Load(path_), 0);
    ini.SetIntValue("common", "enzh", 2);
    ASSERT_EQ(ini.Save(), 0);
    EXPECT_EQ(readFile(path_), "[common]\nconflict_name=\"a.exe,b#2\"\nenzh=2\n");
}

TEST_F(IniFileOnDisk, AFileThatFailedToLoadIsNeverSavedOver) {
    const std::string text = "[common]\nenzh=1\nthis line is broken\n[phonetic]\nplan=3\n";
    writeFile(path_, text);
    IniFile ini;
    // Reading stops at the third line, so [phonetic] is not in memory and a save would erase it
    // from the file.
    EXPECT_EQ(ini.Load(path_), inifile::ERR_PARSE_KEY_VALUE_FAILED);
    std::string v;
    EXPECT_EQ(ini.GetStringValue("common", "enzh", &v), 0) << "what was read stays readable";
    // Changes in memory are still accepted after a failed load; the refusal comes when saving.
    ini.SetIntValue("common", "enzh", 2);
    EXPECT_EQ(ini.Save(), inifile::ERR_INCOMPLETE_LOAD);
    EXPECT_NE(ini.GetErrMsg().find(path_), std::string::npos);
    EXPECT_EQ(readFile(path_), text) << "the user's settings are untouched";

    // Once the file loads again, saving works again.
    writeFile(path_, "[common]\nenzh=1\n");
    // A new Load clears the incomplete state. It also releases the earlier edits, so enzh has to
    // be set again.
    ASSERT_EQ(ini.Load(path_), 0);
    ini.SetIntValue("common", "enzh", 2);
    EXPECT_EQ(ini.Save(), 0);
    EXPECT_EQ(readFile(path_), "[common]\nenzh=2\n");
}

// A folder stands in for a path that exists but yields no text. If opening it fails, the existence
// check marks the load incomplete; if it opens, the failed read does. The test therefore accepts
// any nonzero load code.
TEST_F(IniFileOnDisk, AnUnreadablePathIsNeverSavedOver) {
    wenlora::testing::makeDirs(dir_.file("folder.ini"));
    IniFile ini;
    EXPECT_NE(ini.Load(dir_.file("folder.ini")), 0);
    ini.SetIntValue("s", "k", 1);
    EXPECT_EQ(ini.Save(), inifile::ERR_INCOMPLETE_LOAD);
}

TEST_F(IniFileOnDisk, SaveReplacesTheFileAtomicallyAndReportsFailures) {
    writeFile(path_, "[s]\nk=1\n");
    IniFile ini;
    ASSERT_EQ(ini.Load(path_), 0);
    ini.SetIntValue("s", "k", 2);
    ASSERT_EQ(ini.Save(), 0);
    EXPECT_EQ(readFile(path_), "[s]\nk=2\n");
    // Counted before "plain" is created below, which would add a second entry.
    int entries = 0;
    DIR* d = ::opendir(dir_.path().c_str());
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++entries;
    ::closedir(d);
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";

    // "plain" is a regular file, so no path can exist beneath it and the write fails whatever the
    // user's permissions are.
    writeFile(dir_.file("plain"), "x");
    EXPECT_EQ(ini.SaveAs(dir_.file("plain/x.ini")), inifile::ERR_WRITE_FILE_FAILED);
    EXPECT_NE(ini.GetErrMsg().find("plain/x.ini"), std::string::npos);
    EXPECT_EQ(ini.GetFilePath(), path_) << "SaveAs does not change the remembered path";
}

}  // namespace
