// Engine resources against the fake engine: the start-up set and its order,
// the custom-phrase file, and the learned-word dictionary's saving rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "failure_notice.h"
#include "fake_zorath.h"
#include "startup_resources.h"
#include "temp_home.h"
#include "zor_engine.h"
#include "zor_text.h"

using namespace wenlora::testing;

namespace {

// SetUp writes each of these as "table:" plus its own name, so a size in the journal is the name's
// length plus 6: "ime.lit" has 7 characters and loads as size=13.
const char* const kSystemFiles[] = {"pinyin.sym",  "pinyin.map",       "pinyin.map.cor",     "ime.lit",
                                    "english.lit", "ime.non-common.lit", "simple_trad.lit", "error_syllable.lit",
                                    "poem.lit",    "stroke.map"};

// Members are destroyed in reverse order, so the engine goes before the two temporary folders.
// User files and system tables lie in separate folders, which lets a test damage either side
// alone.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeZor_Reset();
        userDir = home.home() + "/.config/wenlora";
        makeDirs(userDir);
        for (const char* f : kSystemFiles) writeFile(system.file(f), std::string("table:") + f);
        ASSERT_EQ(0, e.LoadLibrary(FAKE_ZORATH_PATH));
        ASSERT_EQ(0, e.Init(userDir + "/res"));
        FakeZor_ClearJournal();
    }
    void TearDown() override { e.UnloadLibrary(); }

    std::string userdict() const { return userDir + "/userdict.bin"; }
    std::string usercustom() const { return userDir + "/usercustom.bin"; }
    ZorResource userdictEntry() const { return {"USER_DICT", userdict(), RESID_USER_DICT}; }
    ZorResource usercustomEntry() const { return {"USER_CUSTOM", usercustom(), RESID_CUSTOM}; }
    // Drops the result, which is that of the save when the word triggers one; a test that needs it
    // calls CommitUserWord itself.
    void commit(const std::u16string& word) { e.CommitUserWord(word, 0); }

    TempHome home;
    TempDir system;
    std::string userDir;
    Engine e;
};

// Neither user file exists here. The learned words then load as size=0 and the custom phrases as
// the seed alone, so twelve fixed entries and two category dictionaries make 14.
TEST_F(ResourcesTest, StartUpSetLoadsInItsOrderWithTheCategoryDictionariesLast) {
    // Written as 20 before 10, while the expected list has 10 before 20: they load in name order.
    // The folder "not-a-file" must be left out.
    makeDirs(userDir + "/celldcits");
    writeFile(userDir + "/celldcits/20.bin", "dict twenty");
    writeFile(userDir + "/celldcits/10.bin", "dict ten");
    makeDirs(userDir + "/celldcits/not-a-file");

    ASSERT_EQ(0, e.LoadResource(StartupResources(system.path(), userDir)));
    const std::vector<std::string> expected = {
        "ResLoad 0 SYMBOL_MAP size=16 type=0",
        "ResLoad 1 SYLLABLE_TABLE size=16 type=0",
        "ResLoad 3 SEQUENCE_CORRECT size=20 type=0",
        "ResLoad 4 MAIN_DICT size=13 type=0",
        "ResLoad 7 ENG_DICT size=17 type=0",
        "ResLoad 5 NONCOMMON_DICT size=24 type=0",
        "ResLoad 14 USER_DICT size=0 type=0",
        "ResLoad 17 USER_CUSTOM size=44 type=2",
        "ResLoad 20 TRAD_SIMPLE size=21 type=0",
        "ResLoad 19 UNI_PINYIN size=24 type=0",
        "ResLoad 11 POEM_DICT size=14 type=0",
        "ResLoad 2 STROKE size=16 type=0",
        "ResLoad 23 " + userDir + "/celldcits/10.bin size=8 type=0",
        "ResLoad 23 " + userDir + "/celldcits/20.bin size=11 type=0",
    };
    EXPECT_EQ(expected, FakeZorJournalLines("ResLoad"));
    EXPECT_EQ(std::vector<std::string>{"  seed qvtz=1,PelloraTolvane"}, FakeZorJournalLines("  seed"));
    EXPECT_EQ(14u, e.LoadedResources().size());
}

// ime.lit is fourth in the start-up order, so a load that stops there keeps the three entries
// before it and reaches none after it. A new engine per round starts with nothing loaded.
TEST_F(ResourcesTest, MissingOrTinySystemFileStopsTheLoadThere) {
    for (const char* damage : {"missing", "tiny"}) {
        Engine fresh;
        ASSERT_EQ(0, fresh.LoadLibrary(FAKE_ZORATH_PATH));
        ASSERT_EQ(0, fresh.Init(userDir + "/res"));
        if (std::string(damage) == "missing") {
            ::unlink(system.file("ime.lit").c_str());
        } else {
            writeFile(system.file("ime.lit"), "1234");
        }
        EXPECT_EQ(-2, fresh.LoadResource(StartupResources(system.path(), userDir))) << damage;
        std::vector<std::string> names;
        for (const ZorResource& r : fresh.LoadedResources()) names.push_back(r.name);
        EXPECT_EQ((std::vector<std::string>{"SYMBOL_MAP", "SYLLABLE_TABLE", "SEQUENCE_CORRECT"}), names);
        fresh.UnloadLibrary();
    }
}

// The line "bad=x,y" has no number where the position belongs and is dropped without stopping the
// load. In "d=2,x,y" the second comma is part of the phrase. The first value ends at "二", without
// the carriage return.
TEST_F(ResourcesTest, CustomPhrasesFromACrlfFileSkipABadPositionAndFollowChanges) {
    writeFile(usercustom(), zor_text::Utf16LeFile("abc=1,一二\r\nbad=x,y\r\nd=2,x,y\r\n"));
    ASSERT_EQ(0, e.LoadResource({usercustomEntry()}));
    EXPECT_EQ((std::vector<std::string>{"ResModify custom abc pos=1 value=一二",
                                        "ResModify custom d pos=2 value=x,y"}),
              FakeZorJournalLines("ResModify"));

    FakeZor_ClearJournal();
    EXPECT_EQ(0, e.CheckUsercustomResource());
    EXPECT_STREQ("", FakeZor_Journal());  // unchanged: nothing reloaded

    // A changed file makes the whole resource go out and come in again, so "abc" and "d" need no
    // removal of their own. The size stays 44 because the file's phrases are added with ResModify
    // after the load.
    writeFile(usercustom(), zor_text::Utf16LeFile("new=3,新\n"));
    EXPECT_EQ(0, e.CheckUsercustomResource());
    EXPECT_EQ((std::vector<std::string>{"ResUnLoad 17 USER_CUSTOM", "ResLoad 17 USER_CUSTOM size=44 type=2",
                                        "ResModify custom new pos=3 value=新"}),
              FakeZorJournalLines("Res"));

    // Deleted by the settings program: the seed alone.
    FakeZor_ClearJournal();
    ::unlink(usercustom().c_str());
    EXPECT_EQ(0, e.CheckUsercustomResource());
    EXPECT_TRUE(FakeZorJournalLines("ResModify").empty());
    EXPECT_EQ(1u, FakeZorJournalLines("ResLoad 17").size());
}

// Four commits write nothing and the fifth writes all five; then the count starts over. The second
// file must lack "wa" to "we": the deletion is noticed and the words still held in memory are
// forgotten instead of written back.
TEST_F(ResourcesTest, EveryFifthWordIsSavedAndAClearedDictionaryIsNotWrittenBack) {
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    for (auto w : {u"wa", u"wb", u"wc", u"wd"}) commit(w);
    EXPECT_FALSE(fileExists(userdict()));
    commit(u"we");
    EXPECT_EQ("wa\nwb\nwc\nwd\nwe\n", readFile(userdict()));
    EXPECT_EQ("ResModify user wa wordtype=1 ctx=0 op=0", FakeZorJournalLines("ResModify user").at(0));

    // The settings program clears the learned words.
    ASSERT_EQ(0, ::unlink(userdict().c_str()));
    for (auto w : {u"na", u"nb", u"nc", u"nd"}) commit(w);
    EXPECT_FALSE(fileExists(userdict()));
    commit(u"ne");
    EXPECT_EQ("na\nnb\nnc\nnd\nne\n", readFile(userdict()));
}

// Two words fall short of the fifth-word save, so the file keeps its old content until
// UnloadResource(-1) saves them. The second half loads that file again, which is why "three" lands
// after the earlier words.
TEST_F(ResourcesTest, WordsNotYetSavedAreSavedAtStop) {
    writeFile(userdict(), "older\n");
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    commit(u"one");
    commit(u"two");
    EXPECT_EQ("older\n", readFile(userdict()));
    EXPECT_EQ(0, e.UnloadResource(-1));
    EXPECT_EQ("older\none\ntwo\n", readFile(userdict()));
    EXPECT_TRUE(e.LoadedResources().empty());

    // Through Release as well, without unloading first.
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    commit(u"three");
    EXPECT_EQ(0, e.Release());
    EXPECT_EQ("older\none\ntwo\nthree\n", readFile(userdict()));
}

// Words between the fifth-word saves reach the disk once typing pauses,
// whatever ends the process later; a save that fails (a folder that takes no
// file, a full disk) is reported and tried again after a while, so words
// learned meanwhile are saved once the disk takes them.
TEST_F(ResourcesTest, LearnedWordsAreSavedSoonAfterTheirCommitAndRetriedAfterAFailure) {
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    // Taken before the commit, so no waiting time can have passed since it. The caller hands in
    // the time, which lets the test step past kSaveLimit and kSaveRetry without sleeping.
    const Engine::Clock::time_point before = Engine::Clock::now();
    commit(u"wa");
    EXPECT_EQ(0, e.SaveUserWordsWhenDue(before));
    EXPECT_FALSE(fileExists(userdict())) << "not while typing goes on";
    const Engine::Clock::time_point paused = Engine::Clock::now() + Engine::kSaveLimit;
    EXPECT_EQ(0, e.SaveUserWordsWhenDue(paused));
    EXPECT_EQ("wa\n", readFile(userdict()));

    // The failure below comes from mode 0555 on the folder. Root passes over such mode bits, so
    // the test needs the checks to be in force.
    ScopedPermissionChecks checks;
    ASSERT_TRUE(checks.ok());
    ASSERT_EQ(0, ::chmod(userDir.c_str(), 0555));
    commit(u"wb");
    const Engine::Clock::time_point failed = Engine::Clock::now() + Engine::kSaveLimit;
    EXPECT_EQ(-4, e.SaveUserWordsWhenDue(failed));
    ASSERT_EQ(0, ::chmod(userDir.c_str(), 0755));
    // The folder takes files again, yet half of kSaveRetry is too early. The 0 means that no save
    // failed, not that one was made.
    EXPECT_EQ(0, e.SaveUserWordsWhenDue(failed + Engine::kSaveRetry / 2));
    EXPECT_EQ("wa\n", readFile(userdict())) << "the next try waits";
    EXPECT_EQ(0, e.SaveUserWordsWhenDue(failed + Engine::kSaveRetry));
    EXPECT_EQ("wa\nwb\n", readFile(userdict()));

    // The fifth word's own save tells its failure to the committer.
    ASSERT_EQ(0, ::chmod(userDir.c_str(), 0555));
    // Counted from the load, "we" is the fifth word after "wa", "wb", "wc" and "wd", so the timed
    // saves in between do not restart the count.
    for (auto w : {u"wc", u"wd"}) commit(w);
    EXPECT_EQ(-4, e.CommitUserWord(u"we", 0));
    ASSERT_EQ(0, ::chmod(userDir.c_str(), 0755));
    // FlushUserWords does not wait for the retry time, and the words the failed save left behind
    // are still there to write.
    EXPECT_EQ(0, e.FlushUserWords());
    EXPECT_EQ("wa\nwb\nwc\nwd\nwe\n", readFile(userdict()));
}

TEST_F(ResourcesTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    for (auto w : {u"a1", u"a2", u"a3", u"a4", u"a5"}) commit(w);
    EXPECT_EQ("a1\na2\na3\na4\na5\n", readFile(userdict()));
    std::vector<std::string> files;
    listDir(userDir, files);
    EXPECT_EQ(std::vector<std::string>{userdict()}, files);

    // A write killed half-way is never taken for a dictionary.
    writeFile(userDir + "/.food.bin.tmp-a1B2c3", "half");
    files.clear();
    listDir(userDir, files);
    EXPECT_EQ(std::vector<std::string>{userdict()}, files);
}

// The file turns bad after a good load. An empty dictionary then takes the place of the old one
// and the result is still 0, so later words have somewhere to go; "older" is absent from the file
// saved at the end.
TEST_F(ResourcesTest, FailedReloadDoesNotEndSaving) {
    writeFile(userdict(), "older\n");
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    writeFile(userdict(), "CORRUPT bytes");
    EXPECT_EQ(0, e.CheckUserdictResource());
    EXPECT_EQ(0, e.findIndex(RESID_USER_DICT));  // an empty one took its place
    // The refused file is kept under another name, never saved over.
    std::vector<std::string> files;
    listDir(userDir, files);
    ASSERT_EQ(1u, files.size());
    EXPECT_NE(std::string::npos, files[0].find("/userdict.bin.damaged-"));
    EXPECT_EQ("CORRUPT bytes", readFile(files[0]));
    EXPECT_EQ(0, e.CheckUserdictResource());  // nothing to retry
    FakeZor_ClearJournal();
    EXPECT_EQ(0, e.CheckUserdictResource());
    EXPECT_STREQ("", FakeZor_Journal());
    for (auto w : {u"b1", u"b2", u"b3", u"b4", u"b5"}) commit(w);
    EXPECT_EQ("b1\nb2\nb3\nb4\nb5\n", readFile(userdict()));
}

// The user hears once per session that learned words are not kept, and of a
// damaged dictionary that was set aside; learning goes on either way.
TEST_F(ResourcesTest, LearnedWordsNotKeptOrSetAsideAreToldOncePerSession) {
    std::vector<failure_notice::Notice> told;
    failure_notice::newSession();
    failure_notice::setTeller([&](const failure_notice::Notice& n) { told.push_back(n); });

    writeFile(userdict(), "CORRUPT bytes");
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(failure_notice::Notice::SetAside, told[0].kind);
    EXPECT_EQ(userdict(), told[0].path);
    EXPECT_EQ("CORRUPT bytes", readFile(told[0].detail));
    EXPECT_NE(std::string::npos, told[0].body().find(told[0].detail));

    // A folder in the file's place: no writer can replace it, root included.
    ASSERT_TRUE(makeDirs(userdict()));
    // Ten commits reach the fifth-word save twice and both saves fail, yet they add one notice.
    // The earlier SetAside notice does not use it up, being of another kind.
    for (int round = 0; round < 2; ++round)
        for (auto w : {u"c1", u"c2", u"c3", u"c4", u"c5"}) commit(w);
    ASSERT_EQ(2u, told.size()) << "one notice for ten failed saves";
    EXPECT_EQ(failure_notice::Notice::NotSaved, told[1].kind);
    EXPECT_EQ(failure_notice::kLearnedWords, told[1].what);
    EXPECT_EQ(userdict(), told[1].path);
    EXPECT_NE(std::string::npos, told[1].body().find(userdict()));
    EXPECT_EQ(0, e.findIndex(RESID_USER_DICT)) << "learning goes on";

    failure_notice::newSession();
    for (auto w : {u"d1", u"d2", u"d3", u"d4", u"d5"}) commit(w);
    EXPECT_EQ(3u, told.size()) << "a new session tells again";
    // The teller refers to the local `told` and must not outlive it.
    failure_notice::setTeller(nullptr);
}

// Both contents are six bytes long and share the same second, so neither size nor whole seconds
// can tell them apart.
TEST_F(ResourcesTest, RewriteWithinTheSameSecondIsReloaded) {
    writeFile(userdict(), "aaaaa\n");
    ASSERT_EQ(0, e.LoadResource({userdictEntry()}));
    struct stat st;
    ASSERT_EQ(0, ::stat(userdict().c_str(), &st));
    writeFile(userdict(), "bbbbb\n");
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // One nanosecond is enough to differ. The remainder keeps the value below 1000000000, as
    // utimensat demands: 999999999 becomes 0, with the seconds untouched.
    times[1].tv_nsec = (st.st_mtim.tv_nsec + 1) % 1000000000L;
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, userdict().c_str(), times, 0));
    FakeZor_ClearJournal();
    EXPECT_EQ(0, e.CheckUserdictResource());
    EXPECT_EQ((std::vector<std::string>{"ResUnLoad 14 USER_DICT", "ResLoad 14 USER_DICT size=6 type=0"}),
              FakeZorJournalLines("Res"));
}

TEST_F(ResourcesTest, CategoryDictionariesComeAndGoByPath) {
    const std::string dict = userDir + "/celldcits/7.bin";
    makeDirs(userDir + "/celldcits");
    writeFile(dict, "some words");
    EXPECT_EQ(0, e.UnloadThesaurusResource(dict));
    EXPECT_STREQ("", FakeZor_Journal());
    ASSERT_EQ(0, e.LoadResource({{dict, dict, RESID_CLASS_DICT}}));
    // Loading the same path again leaves one entry. The single ResUnLoad expected below belongs to
    // the unload that follows, so the replacement makes no such call.
    ASSERT_EQ(0, e.LoadResource({{dict, dict, RESID_CLASS_DICT}}));  // an update replaces it
    EXPECT_EQ(1u, e.LoadedResources().size());
    EXPECT_EQ(0, e.UnloadThesaurusResource(dict));
    EXPECT_EQ(std::vector<std::string>{"ResUnLoad 23 " + dict}, FakeZorJournalLines("ResUnLoad"));
    EXPECT_TRUE(e.LoadedResources().empty());
    // A missing category dictionary is an error, unlike a missing userdict.bin, which loads as
    // size=0.
    EXPECT_EQ(-2, e.LoadResource({{userDir + "/celldcits/none.bin", userDir + "/celldcits/none.bin",
                                   RESID_CLASS_DICT}}));
}

}  // namespace
