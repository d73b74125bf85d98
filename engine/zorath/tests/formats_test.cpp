// The engine's own formats, parsed from bytes: custom phrases, category
// dictionaries, the user-data container, the internal code, the stroke index,
// the tables made at build time and mapped at run time.
#include <gtest/gtest.h>

#include <libime/core/languagemodel.h>
#include <libime/pinyin/pinyindictionary.h>

#include <cstring>
#include <sstream>

#include "category_dict.h"
#include "code_index.h"
#include "custom_phrases.h"
#include "five_stroke_tables.h"
#include "intercode.h"
#include "section_file.h"
#include "stroke_table.h"
#include "temp_home.h"
#include "user_dict_container.h"
#include "user_words.h"
#include "utf16_text.h"
#include "pinyin_words.h"
#include "word_to_pinyin.h"

namespace zorath {
namespace {

TEST(CustomPhraseFormat, ReadsLinesAndSkipsBadOnes) {
    CustomPhrases phrases;
    std::u16string text =
        u"abc=1,一二\n"
        u"d=2,x,y\n"           // the phrase keeps its comma
        u"\n"                  // empty line
        u"a,b=1,z\n"           // comma inside the key
        u"e=,nothing\n"        // no position
        u"f=3,\n"              // no phrase
        u"g=x,letter\n"        // position is not a number
        u"h= 4,四=四\r\n";     // spaces before the number, "=" in the phrase, CRLF
    EXPECT_EQ(phrases.loadText(utf16LeFile(text)), 3u);
    ASSERT_NE(phrases.find("abc"), nullptr);
    EXPECT_EQ(phrases.find("abc")->front().phrase, u"一二");
    EXPECT_EQ(phrases.find("d")->front().phrase, u"x,y");
    EXPECT_EQ(phrases.find("d")->front().position, 2);
    EXPECT_EQ(phrases.find("h")->front().phrase, u"四=四");
    EXPECT_EQ(phrases.find("g"), nullptr);

    CustomPhrases again;
    EXPECT_EQ(again.loadText(phrases.saveText()), 3u);
    EXPECT_EQ(again.find("d")->front().phrase, u"x,y");
}

TEST(CustomPhraseFormat, RefusesUnusableEntries) {
    CustomPhrases phrases;
    EXPECT_FALSE(phrases.add("", u"x", 1));
    EXPECT_FALSE(phrases.add("a1", u"x", 1));
    EXPECT_FALSE(phrases.add("ab", u"", 1));
    EXPECT_FALSE(phrases.add("ab", u"line\nbreak", 1));
    EXPECT_FALSE(phrases.add("ab", std::u16string(64, u'字'), 1));
    EXPECT_TRUE(phrases.add("AB", u"大写键", 0));
    EXPECT_EQ(phrases.find("ab")->front().position, 1);
}

TEST(CategoryDictFormat, KeepsGoodLinesOrderedByWeight) {
    auto parsed = parseCategoryDict(
        "\xEF\xBB\xBF# header\n"
        "低频 di'pin 1\n"
        "高频\tgao'pin\t9\n"
        "无权 wu'quan\n"
        "坏权 huai'quan x\n"
        "多 duo'yu\n"
        "ASCII ascii\n"
        "残缺 can'que");
    ASSERT_EQ(parsed.words.size(), 3u);
    EXPECT_EQ(parsed.words[0].text, "高频");
    EXPECT_EQ(parsed.words[0].pinyin, "gao'pin");
    EXPECT_EQ(parsed.words[1].text, "低频");
    EXPECT_EQ(parsed.skippedLines, 4u);
}

TEST(UserDataContainer, RoundTripsAndRejectsDamage) {
    UserDataBlobs blobs{std::string("dict\0bytes", 10), "history", "words"};
    std::string packed = packUserData(blobs);
    UserDataBlobs back;
    ASSERT_TRUE(unpackUserData(packed, back));
    EXPECT_EQ(back.dictionary, blobs.dictionary);
    EXPECT_EQ(back.history, blobs.history);
    EXPECT_EQ(back.words, blobs.words);
    // An empty word list is still a word list: such a block needs no
    // conversion of its trie.
    ASSERT_TRUE(unpackUserData(packUserData({"dict", "history", ""}), back));
    EXPECT_TRUE(back.hasWords);
    EXPECT_TRUE(back.words.empty());

    for (size_t i = 0; i < packed.size(); ++i) {
        std::string damaged = packed;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(unpackUserData(damaged, back)) << "byte " << i;
    }
    for (size_t n = 0; n < packed.size(); ++n) {
        EXPECT_FALSE(unpackUserData(std::string_view(packed).substr(0, n), back)) << "length " << n;
    }
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(UserWords, TextIsTakenWholeOrNotAtAll) {
    libime::PinyinDictionary dict;
    std::string why;
    ASSERT_TRUE(loadUserWords("你好 ni'hao 0\n\n西安 xi'an -1.5\n", dict, why)) << why;
    const std::string saved = saveUserWords(dict);
    EXPECT_NE(saved.find("西安 xi'an -1.5"), std::string::npos);

    const char* bad[] = {
        "你好 nxx'hao 0\n",        // a reading the decoder refuses
        "你好 ni'hao\n",           // no cost
        "你好 ni'hao zero\n",      // cost not a number
        "你好 ni'hao 0 extra\n",   // more fields
        "\xff\xfe ni'hao 0\n",     // text not UTF-8
    };
    for (const char* text : bad) {
        std::string line = std::string("世界 shi'jie 0\n") + text;
        EXPECT_FALSE(loadUserWords(line, dict, why)) << text;
        EXPECT_EQ(why, "line 2 is not a word");
        EXPECT_EQ(saveUserWords(dict), saved) << "a refused text changes nothing";
    }
}

TEST(UserWords, ABinaryTrieBecomesText) {
    libime::PinyinDictionary dict;
    dict.addWord(libime::PinyinDictionary::UserDict, "ce'shi", "测试");
    std::ostringstream binary;
    dict.save(libime::PinyinDictionary::UserDict, binary, libime::PinyinDictFormat::Binary);
    std::string text;
    ASSERT_TRUE(binaryUserWordsToText(binary.str(), text, ZORATH_CONVERTER));
    EXPECT_EQ(text, saveUserWords(dict));
    EXPECT_FALSE(binaryUserWordsToText("not a trie", text, ZORATH_CONVERTER));
    EXPECT_FALSE(binaryUserWordsToText(binary.str(), text, "/nonexistent/converter"));
}

TEST(Intercode, ConcatenatedCodesDecodeToTextAndReading) {
    // Encoded syllables: two bytes each, as the decoder makes them.
    std::u16string a = encodeIntercode("你好", "AAAB");
    std::u16string b = encodeIntercode("世界", "ACAD");
    std::u16string table = encodeIntercode("王", "");
    DecodedIntercode d;
    ASSERT_TRUE(decodeIntercode(a + b, d));
    EXPECT_EQ(d.text, "你好世界");
    EXPECT_EQ(d.encodedPinyin, "AAABACAD");
    ASSERT_TRUE(decodeIntercode(a + table, d));
    EXPECT_EQ(d.text, "你好王");
    EXPECT_EQ(d.encodedPinyin, "");  // one character has no reading
    EXPECT_FALSE(decodeIntercode(u"", d));

    // A long sentence keeps within 63 units by dropping its syllables.
    std::string longText;
    std::string longPinyin;
    for (int i = 0; i < 40; ++i) {
        longText += "中";
        longPinyin += "AA";
    }
    std::u16string longCode = encodeIntercode(longText, longPinyin);
    EXPECT_LE(longCode.size(), kMaxCodeUnits);
    ASSERT_TRUE(decodeIntercode(longCode, d));
    EXPECT_EQ(utf8Length(d.text), 40u);
}

TEST(StrokeIndex, ParsesDigitsRanksAndWildcard) {
    CodeIndex index;
    size_t n = parseStrokeIndex(
        "# header\n"
        "12\t十\n"
        "1\t一\n"
        "124\t古\n"
        "12x\t坏\n"
        "24\t卜\n"
        "134\t大\n"
        "3\t\xF0\xA0\x80\x80\n"   // outside the BMP
        "2\t丨",                 // torn last line
        index);
    EXPECT_EQ(n, 5u);
    auto match = index.query("1", 0, CodeIndex::Order::ByRank);
    ASSERT_EQ(match.size(), 4u);
    EXPECT_EQ(index.text(match[0]), "一");  // exact code first
    EXPECT_EQ(index.text(match[1]), "十");
    auto wild = index.query("64", kStrokeWildcard, CodeIndex::Order::ByRank);
    ASSERT_EQ(wild.size(), 1u);
    EXPECT_EQ(index.text(wild[0]), "卜");
    EXPECT_TRUE(index.query("5", 0, CodeIndex::Order::ByRank).empty());
}

TEST(CodeIndex, OrdersByWholeCodeThenRankThenAsAdded) {
    // Long codes that share their first eight keys, a code that is a prefix
    // of others, and one code with equal ranks.
    const struct {
        const char* code;
        const char* text;
        uint32_t rank;
    } added[] = {
        {"1234567892", "b", 0}, {"123456789", "c", 5}, {"1234567891", "a", 9}, {"12345678", "d", 3},
        {"1234567891", "e", 1}, {"1234567891", "f", 1}, {"1", "g", 7},
    };
    CodeIndex index;
    for (const auto& a : added) index.add(a.code, a.text, a.rank);
    index.finish();
    std::string order;
    for (uint32_t i : index.query("1", 0, CodeIndex::Order::ByCode)) order += index.text(i);
    EXPECT_EQ(order, "gdcefab");
}

// Each code of a small table with what the index lists for it: the
// patterns a five-stroke composition asks, the wildcard z among them.
std::string listing(const CodeIndex& index) {
    std::string out;
    for (const char* pattern : {"a", "ab", "abc", "azc", "b", "x"}) {
        out += std::string(pattern) + ":";
        for (uint32_t i : index.query(pattern, 'z', CodeIndex::Order::ByCode)) {
            out += std::string(index.code(i)) + "=" + std::string(index.text(i)) + ",";
        }
        out += " ";
    }
    return out;
}

FiveStrokeTable smallFiveStrokeTable() {
    FiveStrokeTable table;
    table.codes.add("abc", "工", 2);
    table.codes.add("a", "式", 0);
    table.codes.add("ab", "七", 1);
    table.codes.add("adc", "东", 3);
    table.codes.add("b", "子", 4);
    table.pinyin.add("ab", "阿爸", 5);
    table.codes.finish();
    table.pinyin.finish();
    return table;
}

TEST(MappedTables, FiveStrokeTableReadsBackAsItWasBuilt) {
    wenlora::testing::TempDir dir;
    FiveStrokeTable built = smallFiveStrokeTable();
    ASSERT_TRUE(wenlora::testing::writeFile(dir.file("t.index"), fiveStrokeTableImage(built)));
    std::string why;
    std::unique_ptr<FiveStrokeTable> mapped = mapFiveStrokeTable(dir.file("t.index"), why);
    ASSERT_TRUE(mapped) << why;
    EXPECT_EQ(listing(mapped->codes), listing(built.codes));
    EXPECT_EQ(listing(mapped->pinyin), listing(built.pinyin));
    const std::string first = "a:a=式,ab=七,abc=工,adc=东, ab:ab=七,abc=工, abc:abc=工, azc:abc=工,adc=东,";
    EXPECT_EQ(listing(mapped->codes).substr(0, first.size()), first);
}

TEST(MappedTables, ShortOrDamagedFilesAreRefusedWhole) {
    const std::string good = fiveStrokeTableImage(smallFiveStrokeTable());
    auto patched = [&good](size_t at, uint64_t value, size_t bytes) {
        std::string bad = good;
        std::memcpy(&bad[at], &value, bytes);
        return bad;
    };
    // The first section's record: offset at 16, size at 24; its first entry
    // at that offset (code offset, code length, text length, rank).
    uint64_t entries = 0;
    std::memcpy(&entries, &good[16], sizeof entries);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 16)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"another kind", sectionFileImage("ZORREAD1", {"12345678", "12345678"})},
        {"three sections", sectionFileImage("ZORWUBI1", {"", "", ""})},
        {"a later format", patched(8, 2, 4)},
        {"a section past the end", patched(16, good.size() + 8, 8)},
        {"a section size past the end", patched(24, uint64_t(1) << 62, 8)},
        {"an entry cut in half", patched(24, 18, 8)},
    };
    wenlora::testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wenlora::testing::writeFile(dir.file("t.index"), c.bytes));
        std::string why;
        EXPECT_FALSE(mapFiveStrokeTable(dir.file("t.index"), why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(mapFiveStrokeTable(dir.file("missing.index"), why));
    EXPECT_NE(why.find("missing.index"), std::string::npos);
    // An entry whose text reaches past the texts reads as empty, not beyond.
    ASSERT_TRUE(wenlora::testing::writeFile(dir.file("t.index"), patched(entries + 6, 0xFFFF, 2)));
    std::unique_ptr<FiveStrokeTable> damaged = mapFiveStrokeTable(dir.file("t.index"), why);
    ASSERT_TRUE(damaged) << why;
    EXPECT_EQ(damaged->codes.code(0), "");
    EXPECT_EQ(damaged->codes.text(0), "");
    EXPECT_EQ(damaged->codes.text(1), "七");
}

TEST(MappedTables, WordReadingsReadBackAsCounted) {
    libime::PinyinDictionary dict;
    std::istringstream words(
        "银行 yin'hang 0\n"
        "行走 xing'zou 0\n"
        "行人 xing'ren 0\n"
        "重要 zhong'yao 0\n"
        "重新 chong'xin 0\n"
        "重量 zhong'liang 0\n");
    dict.load(libime::PinyinDictionary::SystemDict, words, libime::PinyinDictFormat::Text);
    const auto inTrie = pinyinWordsOfTrie(dict, libime::PinyinDictionary::SystemDict);
    WordToPinyin counted(*inTrie);
    wenlora::testing::TempDir dir;
    ASSERT_TRUE(wenlora::testing::writeFile(dir.file("r.index"), counted.image()));
    // The index mapped, its words looked up in the mapped syllable table.
    auto lm = libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN");
    ASSERT_TRUE(lm);
    ASSERT_TRUE(wenlora::testing::writeFile(dir.file("w.index"), pinyinWordsImage(*inTrie, libime::LanguageModel(lm))));
    std::string why;
    const auto inTable = mapPinyinWords(dir.file("w.index"), why);
    ASSERT_TRUE(inTable) << why;
    // The table gives each word's number in the model it was made with once
    // the model in use numbers its words alike; none for any other model.
    struct Renumbered : libime::LanguageModel {
        using LanguageModel::LanguageModel;
        libime::WordIndex index(std::string_view word) const override { return LanguageModel::index(word) + 1; }
    };
    const libime::LanguageModel model(lm);
    const Renumbered other(lm);
    for (const libime::LanguageModelBase* inUse : {static_cast<const libime::LanguageModelBase*>(&model),
                                                   static_cast<const libime::LanguageModelBase*>(&other)}) {
        inTable->useModel(*inUse);
        size_t seen = 0;
        inTable->forEachEntry([&](std::string_view, std::string_view word, float, libime::WordIndex index) {
            EXPECT_EQ(index, inUse == &model ? model.index(word) : libime::InvalidWordIndex) << word;
            ++seen;
        });
        EXPECT_EQ(seen, 6u);
    }
    std::unique_ptr<WordToPinyin> mapped = WordToPinyin::map(*inTable, dir.file("r.index"), why);
    ASSERT_TRUE(mapped) << why;
    // Listed words take their own reading; other characters the one most
    // words use; an unknown character has none.
    for (const char* text : {"银行", "行人", "重新", "行", "重", "人行", "重行", "银x"}) {
        std::string want, got;
        SCOPED_TRACE(text);
        EXPECT_EQ(mapped->spelled(text, got), counted.spelled(text, want));
        EXPECT_EQ(got, want);
    }
    std::string reading;
    ASSERT_TRUE(mapped->spelled("银行", reading));
    EXPECT_EQ(reading, "yin'hang");
    ASSERT_TRUE(mapped->spelled("重", reading));
    EXPECT_EQ(reading, "zhong");
    ASSERT_TRUE(wenlora::testing::writeFile(dir.file("r.index"), fiveStrokeTableImage(smallFiveStrokeTable())));
    EXPECT_FALSE(WordToPinyin::map(*inTable, dir.file("r.index"), why));
    EXPECT_FALSE(mapPinyinWords(dir.file("r.index"), why));
}

}  // namespace
}  // namespace zorath
