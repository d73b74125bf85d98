// The catalogue: seeding from dictionary files, browsing by category, area
// and id, downloads, and the addresses a download refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "catalogue_seed.h"
#include "service_fixture.h"

namespace nubitest {
namespace {

using wenlora::testing::readFile;
using wenlora::testing::writeFile;

// Builds a small catalogue from dictionary files in a folder of its own, apart from the service
// folder, so that the tests can compare what the service hands out with the sources. Seeding is
// left to each test, because some need an empty service or an installed seed instead.
class CatalogueTest : public ServiceTest {
protected:
    wenlora::testing::TempDir sources_{"nubi-dicts"};

    // Writes a source file and returns its path, so that it can stand directly in a
    // SeedDictionary.
    std::string dictionary(const std::string& name, const std::string& text) {
        writeFile(sources_.file(name), text);
        return sources_.file(name);
    }

    // Five dictionaries: three "生活宝库" (8), one "推荐" (12), one of Beijing.
    std::vector<nubi::SeedDictionary> samples() {
        return {
            {"food", "美食", "8", dictionary("food.txt", "饺子 jiao'zi 100\n包子 bao'zi\n# comment\n\n面条 mian'tiao\n")},
            {"home", "家居", "8", dictionary("home.txt", "沙发 sha'fa\n")},
            {"pets", "宠物", "8", dictionary("pets.txt", "猫咪 mao'mi\n")},
            {"hot", "热词", "12", dictionary("hot.txt", "你好 ni'hao\n")},
            {"bj", "北京地名", "area:beijing", dictionary("bj.txt", "西单 xi'dan\n王府井 wang'fu'jing\n")},
        };
    }

    // Returns void because ASSERT_TRUE can only be used in such a function. A failure is recorded
    // but ends only this helper, not the calling test.
    void seedService() {
        std::string error;
        ASSERT_TRUE(nubi::seedServiceFolder(service_.path(), samples(), error)) << error;
    }

    // Keeps the order of the response, so comparisons check the sorting as well as the content.
    static std::vector<std::string> ids(const ZuThesaurusResponse& response) {
        std::vector<std::string> out;
        for (const ZuThesaurusResInfo& info : response.resVec) out.push_back(info.id);
        return out;
    }
};

TEST_F(CatalogueTest, ListsACategoryPageByPage) {
    seedService();
    ZuThesaurusResponse response;
    // The request holds page index, page size and category, the first two as text.
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "1000", 8}, response));
    EXPECT_EQ((std::vector<std::string>{"food", "home", "pets"}), ids(response));
    EXPECT_EQ(1, response.isEnd);
    const ZuThesaurusResInfo& food = response.resVec[0];
    EXPECT_EQ("美食", food.name);
    // The source has six lines, but the comment and the blank one are not counted as words.
    EXPECT_EQ("3", food.wordCount);
    // Both addresses lead to the same archive, which the download test checks by fetching each.
    EXPECT_EQ("local:food", food.linkUrl);
    EXPECT_EQ("food.zip", food.backupLinkUrl);

    // Three dictionaries in pages of two: page 0 holds two with isEnd 0, and page 1 holds the last
    // one with isEnd 1.
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "2", 8}, response));
    EXPECT_EQ((std::vector<std::string>{"food", "home"}), ids(response));
    EXPECT_EQ(0, response.isEnd);
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"1", "2", 8}, response));
    EXPECT_EQ((std::vector<std::string>{"pets"}), ids(response));
    EXPECT_EQ(1, response.isEnd);

    // An unknown category is an empty success, whereas a malformed page is an error: an index that
    // is no number, a size of zero, a negative index and an empty index are all refused.
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "1000", 9999}, response));
    EXPECT_TRUE(response.resVec.empty());
    for (const auto& bad : {ZuThesaurusRequest{"x", "1000", 8}, ZuThesaurusRequest{"0", "0", 8},
                            ZuThesaurusRequest{"-1", "10", 8}, ZuThesaurusRequest{"", "10", 8}}) {
        EXPECT_EQ(100007, NubiApi::getThesaurus(bad, response)) << bad.pageIndex << "/" << bad.pageSize;
    }
}

TEST_F(CatalogueTest, ListsAreasAndTheirDictionaries) {
    seedService();
    ZuAreaThesaurusCtgResponse areas;
    ASSERT_EQ(0, NubiApi::getAreaThesaurusCtg(areas));
    ASSERT_EQ(1u, areas.ctgVec.size());
    // The seed gives only the area key and the dictionary's own name, so the display name of the
    // area has to come from the service.
    EXPECT_EQ("北京", areas.ctgVec[0].name);
    EXPECT_EQ("beijing", areas.ctgVec[0].areaKey);
    EXPECT_EQ(1, areas.ctgVec[0].resCount);

    ZuThesaurusResponse response;
    ASSERT_EQ(0, NubiApi::getAreaThesaurusRes(ZuAreaThesaurusResRequest{"beijing"}, response));
    EXPECT_EQ((std::vector<std::string>{"bj"}), ids(response));
    // An area without dictionaries gives an empty list and no error.
    ASSERT_EQ(0, NubiApi::getAreaThesaurusRes(ZuAreaThesaurusResRequest{"shanghai"}, response));
    EXPECT_TRUE(response.resVec.empty());
}

TEST_F(CatalogueTest, FindsExactlyOneRecordPerKnownId) {
    seedService();
    ZuThesaurusResponse response;
    ASSERT_EQ(0, NubiApi::getThesaurusRes({"bj"}, response));
    ASSERT_EQ(1u, response.resVec.size());
    EXPECT_EQ("local:bj", response.resVec[0].linkUrl);
    // The repeated id is answered once, the unknown one is left out, and the rest follow the order
    // of the request.
    ASSERT_EQ(0, NubiApi::getThesaurusRes({"hot", "nosuch", "hot", "food"}, response));
    EXPECT_EQ((std::vector<std::string>{"hot", "food"}), ids(response));
    ASSERT_EQ(0, NubiApi::getThesaurusRes({"nosuch"}, response));
    EXPECT_TRUE(response.resVec.empty());
}

TEST_F(CatalogueTest, DownloadsAZipWithTheDictionaryAsItsOnlyEntry) {
    seedService();
    for (const std::string url : {"local:food", "food.zip"}) {
        std::string archive;
        ASSERT_EQ(0, NubiApi::downloadResourceByUrl(url, archive)) << url;
        std::string name;
        // The entry must equal the source byte for byte, including the comment and blank line that
        // the word count leaves out.
        EXPECT_EQ(readFile(sources_.file("food.txt")), singleZipEntry(archive, &name));
        EXPECT_EQ("food.txt", name);
    }
}

TEST_F(CatalogueTest, RefusesAddressesOutsideTheCatalogue) {
    seedService();
    // Both files really exist, so a refusal cannot be put down to a missing file. One lies inside
    // the catalogue folder without being listed, the other one level above it.
    writeFile(servicePath("catalogue/stray.zip"), "not listed");
    writeFile(servicePath("secret-elsewhere.zip"), "outside");
    const char* refused[] = {"../secret-elsewhere.zip", "catalogue/food.zip", "/etc/passwd",
                             "http://example.com/food.zip", "file:///etc/passwd", "local:../food",
                             "local:food/../hot", "local:", "catalogue.json", "stray.zip", "..", ".", ""};
    for (const char* url : refused) {
        // The marker text shows that a refused download leaves the caller's string alone.
        std::string content = "untouched";
        EXPECT_EQ(100030, NubiApi::downloadResourceByUrl(url, content)) << url;
        EXPECT_EQ("untouched", content) << url;
    }
    std::string content;
    // This address is well formed and only its id is unknown, which has its own code, 100031.
    EXPECT_EQ(100031, NubiApi::downloadResourceByUrl("local:nosuch", content));
}

TEST_F(CatalogueTest, NeverFollowsASymbolicLinkInPlaceOfAnArchive) {
    seedService();
    writeFile(servicePath("elsewhere.bin"), "private bytes");
    ASSERT_EQ(0, std::remove(servicePath("catalogue/food.zip").c_str()));
    // The link takes the place of a listed archive and points to a file in the service folder
    // itself. The id and name are therefore valid, and only the link can be the reason for the
    // refusal.
    ASSERT_EQ(0, ::symlink(servicePath("elsewhere.bin").c_str(), servicePath("catalogue/food.zip").c_str()));
    std::string content;
    EXPECT_EQ(100030, NubiApi::downloadResourceByUrl("local:food", content));
    EXPECT_TRUE(content.empty());
}

TEST_F(CatalogueTest, AFreshServiceCopiesTheInstalledSeed) {
    std::string error;
    // Seeds the installed resources and not the service folder, so the first request below finds
    // no catalogue of its own and has to copy this one.
    const std::string seed = home_.prefix() + "/files/res/nubi-seed";
    ASSERT_TRUE(nubi::writeCatalogue(seed, samples(), nubi::SeedAccess::Shared, error)) << error;

    ZuThesaurusResponse response;
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "1000", 12}, response));
    EXPECT_EQ((std::vector<std::string>{"hot"}), ids(response));
    // Listing alone was enough to trigger the copy, before any download was made.
    EXPECT_TRUE(wenlora::testing::fileExists(servicePath("catalogue/catalogue.json")));
    std::string archive;
    ASSERT_EQ(0, NubiApi::downloadResourceByUrl("local:hot", archive));
    EXPECT_EQ("你好 ni'hao\n", singleZipEntry(archive));

    // The service's own catalogue wins from now on.
    ASSERT_TRUE(nubi::writeCatalogue(seed, {}, nubi::SeedAccess::Shared, error)) << error;
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "1000", 12}, response));
    // The installed seed is empty by now, so the one entry can only come from the service's copy.
    EXPECT_EQ(1u, response.resVec.size());
}

TEST_F(CatalogueTest, WithoutSeedTheCatalogueIsEmpty) {
    ZuThesaurusResponse response;
    // A service with neither a catalogue nor a seed answers with success and empty lists, so
    // callers need no special case.
    ASSERT_EQ(0, NubiApi::getThesaurus(ZuThesaurusRequest{"0", "1000", 12}, response));
    EXPECT_TRUE(response.resVec.empty());
    ZuAreaThesaurusCtgResponse areas;
    ASSERT_EQ(0, NubiApi::getAreaThesaurusCtg(areas));
    EXPECT_TRUE(areas.ctgVec.empty());
}

TEST_F(CatalogueTest, RefusesUnusableDictionariesAndWritesNothing) {
    const std::string good = dictionary("good.txt", "好 hao\n");
    // One byte over the limit, the smallest size that must be refused.
    const std::string big = dictionary("big.txt", std::string(nubi::kMaxDictionaryBytes + 1, 'a'));
    // E9 opens a multi-byte sequence in UTF-8, but a space follows it, so the text is invalid.
    const std::string latin1 = dictionary("latin1.txt", "caf\xE9 ka'fei\n");
    struct Case {
        nubi::SeedDictionary bad;
        const char* why;
    } cases[] = {
        {{"x", "X", "10", good}, "unknown category"},
        {{"x", "X", "area:atlantis", good}, "unknown area"},
        {{"a/b", "X", "8", good}, "id with a slash"},
        {{"..", "X", "8", good}, "id of dots"},
        {{"x", "", "8", good}, "no name"},
        {{"x", "X", "8", sources_.file("missing.txt")}, "missing file"},
        {{"x", "X", "8", big}, "over 1 MiB"},
        {{"x", "X", "8", latin1}, "not UTF-8"},
        {{"ok", "X", "8", good}, "id listed twice"},
    };
    // Each bad entry comes after a good one with the id "ok". If archives were written before all
    // entries were checked, ok.zip would be left behind. The last case is valid by itself and
    // fails only because it repeats that id.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(nubi::seedServiceFolder(service_.path(), {{"ok", "好", "8", good}, c.bad}, error)) << c.why;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(wenlora::testing::fileExists(servicePath("catalogue/catalogue.json"))) << c.why;
        EXPECT_FALSE(wenlora::testing::fileExists(servicePath("catalogue/ok.zip"))) << c.why;
    }
}

TEST(SeedListTest, ReadsTabSeparatedLines) {
    // The sample puts a byte order mark before the comment line, ends one line with CR LF,
    // includes a blank line, and names one file by a relative and one by an absolute path. Only
    // two entries may result.
    std::istringstream list(
        "\xEF\xBB\xBF# id\tname\tcategory\tfile\n"
        "food\t美食 大全\t8\tdicts/food.txt\r\n"
        "\n"
        "bj\t北京\tarea:beijing\t/abs/bj.txt\n");
    std::vector<nubi::SeedDictionary> out;
    std::string error;
    ASSERT_TRUE(nubi::parseSeedList(list, "/base", out, error)) << error;
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ("food", out[0].id);
    EXPECT_EQ("美食 大全", out[0].name);
    EXPECT_EQ("8", out[0].category);
    // A relative path is joined to the base folder, while an absolute one is kept. The comparison
    // would also show a carriage return left over from the line end.
    EXPECT_EQ("/base/dicts/food.txt", out[0].file);
    EXPECT_EQ("/abs/bj.txt", out[1].file);

    // Too few fields, too many fields, and spaces in place of tabs.
    for (const char* bad : {"food\t美食\t8\n", "food\t美食\t8\tf.txt\textra\n", "food 美食 8 f.txt\n"}) {
        std::istringstream in(bad);
        EXPECT_FALSE(nubi::parseSeedList(in, "/base", out, error)) << bad;
    }
}

TEST_F(CatalogueTest, TheToolSeedsAServiceFolderFromAList) {
    dictionary("food.txt", "饺子 jiao'zi\n");
    // The dictionary is named without a folder although it lies next to the list, so the tool has
    // to look for it relative to the list.
    writeFile(sources_.file("list.tsv"), "food\t美食\t8\tfood.txt\n");
    // The paths are quoted for the shell that std::system starts, and normal output is dropped to
    // keep the test log short.
    const std::string command = std::string(NUBI_SEED_TOOL) + " --service-dir '" + service_.path() + "' '" +
                                sources_.file("list.tsv") + "' >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    ZuThesaurusResponse response;
    // Reading through the service shows that the tool writes the place and format that the service
    // expects.
    ASSERT_EQ(0, NubiApi::getThesaurusRes({"food"}, response));
    ASSERT_EQ(1u, response.resVec.size());
    EXPECT_EQ("美食", response.resVec[0].name);

    writeFile(sources_.file("bad.tsv"), "food\t美食\t8\tmissing.txt\n");
    const std::string failing = std::string(NUBI_SEED_TOOL) + " --seed-dir '" + sources_.file("out") + "' '" +
                                sources_.file("bad.tsv") + "' 2>/dev/null";
    // The missing dictionary must show in the exit status, which scripts rely on, and must leave
    // no catalogue in the output folder.
    EXPECT_NE(0, std::system(failing.c_str()));
    EXPECT_FALSE(wenlora::testing::fileExists(sources_.file("out/catalogue.json")));
}

}  // namespace
}  // namespace nubitest
