// The custom-phrase file as the settings program writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "custom_phrases.h"
#include "zor_text.h"

namespace {

// Flattens the whole parse result into one string, entries in file order and the skipped count
// last, so a single comparison catches a wrong key, position, phrase, order or count.
std::string describe(const CustomPhraseFile& f) {
    std::string out;
    for (const CustomPhrase& p : f.phrases) {
        out += zor_text::ToUtf8(p.key) + "|" + std::to_string(p.position) + "|" + zor_text::ToUtf8(p.phrase) + ";";
    }
    return out + "skipped=" + std::to_string(f.skippedLines);
}

TEST(CustomPhrasesTest, LinesOfTheFile) {
    // The key ends at the first '=' and the position at the first comma, so "d=2,x,y" keeps "x,y"
    // as its phrase. Text after the number is ignored (" -3 first" gives -3), an overflowing
    // number skips the line, and a blank line is not counted as skipped.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc=1,一二\nd=2,x,y\n", "abc|1|一二;d|2|x,y;skipped=0"},
        {"abc=1,一二\r\nd=2,x=y\r\n", "abc|1|一二;d|2|x=y;skipped=0"},
        {"a,b=1,x\nok=3,好\n", "ok|3|好;skipped=1"},
        {"a=,x\nb=1,\nc=2,z\n", "c|2|z;skipped=2"},
        {"a=x,y\nb=1,z\n", "b|1|z;skipped=1"},
        {"a=1,x\n\nb=2,y", "a|1|x;b|2|y;skipped=0"},
        {"a= -3 first,x\nb=+4,y\n", "a|-3|x;b|4|y;skipped=0"},
        {"a=99999999999,x\nb=1,y\n", "b|1|y;skipped=1"},
        {"noequals\n=1,x\nb=1,y\n", "b|1|y;skipped=2"},
        {"", "skipped=0"},
    };
    for (const Case& c : cases) {
        std::string bytes = zor_text::Utf16LeFile(c.text);
        EXPECT_EQ(c.expected, describe(ParseCustomPhrases(bytes.data(), bytes.size()))) << c.text;
    }
}

TEST(CustomPhrasesTest, MarkIsSkippedWhateverItHoldsAndAnOddByteIsDropped) {
    std::string bytes = zor_text::Utf16LeFile("k=1,v\n");
    // Overwrites the two mark bytes: they are passed over by position, not by value.
    bytes[0] = 'x';
    bytes[1] = 'y';
    // Half a UTF-16 unit at the end must neither lengthen the phrase nor count as a skipped line.
    bytes.push_back('\x41');
    EXPECT_EQ("k|1|v;skipped=0", describe(ParseCustomPhrases(bytes.data(), bytes.size())));
    EXPECT_EQ("skipped=0", describe(ParseCustomPhrases("\xFF\xFE", 2)));
}

TEST(CustomPhrasesTest, SplitKeepsEmptyLinesAndEndsAtTheLastLineFeed) {
    // The final line feed adds no empty element after "b", while the empty line between two feeds
    // stays.
    std::vector<std::u16string> expected = {u"a", u"", u"b"};
    EXPECT_EQ(expected, splitStringByLine(u"a\n\nb\n"));
    expected = {u"a", u"b"};
    EXPECT_EQ(expected, splitStringByLine(u"a\nb"));
    EXPECT_TRUE(splitStringByLine(u"").empty());
}

}  // namespace
