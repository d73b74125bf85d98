// "addRes" and "delRes" of the settings program, against the real phonetic
// engine: downloads come from a scripted source with archives built here, or
// from the online-service library's own catalogue.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "celldict_path.h"
#include "celldict_zip.h"
#include "dictionarySource.h"
#include "nubiDictionarySource.h"
#include "real_engine_handler.h"
#include "sdk/zorath_api.h"
#include "wenlora_paths.h"
#include "zip_archive.h"

namespace {

namespace fs = std::filesystem;
using wenlora::testing::fileExists;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

const char kClient[] = "wenloraSpecificThesaurus";
// Two words with their pinyin. The second one is what firstCandidate("shujuhu") finds when this
// dictionary is really in use.
const std::string kDictionary = "# test dictionary\n测试词 ce'shi'ci 100\n数据湖 shu'ju'hu 90\n";

// Answers lookups and downloads from tables; a download can be held until
// the test lets it go.
class ScriptedSource : public DictionarySource {
public:
    std::map<std::string, std::vector<std::string>> urls;
    std::map<std::string, std::string> archives;
    // A value other than 0 makes lookup() report failure even though it still fills in the URLs,
    // so a test can tell whether the handler heeds the code.
    int lookupRc = 0;
    int downloadRc = 0;
    // Atomic because a download may run on a second thread while the test reads the counters.
    std::atomic<int> lookups{0};
    std::atomic<int> downloads{0};

    int lookup(const std::string& id, std::vector<std::string>& linkUrls) override {
        ++lookups;
        auto it = urls.find(id);
        // An unknown id leaves the caller's list as it is and still returns lookupRc.
        if (it != urls.end()) linkUrls = it->second;
        return lookupRc;
    }
    int download(const std::string& url, std::string& archive) override {
        ++downloads;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Announces the download before waiting, so waitInDownload() returns while this call
            // is still held. The flag is never cleared, so it serves one held download per source.
            inDownload_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return !hold_; });
        }
        if (downloadRc != 0) return downloadRc;
        // An unknown URL yields an empty archive, not an error.
        archive = archives[url];
        return 0;
    }
    // Call it before the request is sent, or the download may already have passed the wait.
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = true;
    }
    void waitInDownload() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return inDownload_; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = false;
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool hold_ = false;
    bool inDownload_ = false;
};

// Gives each test an empty dictionary folder, a second folder outside it and a scripted source in
// place of the online service. Requests go through the real handler into the real engine, so
// results can be checked in the answer, on disk and in the engine.
class CellDictTest : public RealEngineHandlerTest {
protected:
    void SetUp() override {
        // Comes first, because the lines below need the user folder, handler and engine the base
        // class provides.
        RealEngineHandlerTest::SetUp();
        folder = celldict::Folder();
        // With an empty folder, pathOf("1001.bin") would name "/1001.bin", a file in the root
        // directory.
        ASSERT_FALSE(folder.empty());
        fs::remove_all(folder);
        fs::create_directories(folder);
        outside = real_->userDir() + "/outside";
        fs::remove_all(outside);
        fs::create_directories(outside);
        wapper->setDictionarySource(&source);
    }
    void TearDown() override {
        // Dictionaries are unloaded before the base class tears down, while the engine can still
        // be used.
        for (const ZorResource& res : engine().LoadedResources()) {
            if (res.id == RESID_CLASS_DICT) engine().UnloadThesaurusResource(res.path);
        }
        RealEngineHandlerTest::TearDown();
    }

    bool loaded(const std::string& path) {
        for (const ZorResource& res : engine().LoadedResources()) {
            // The path has to be both the name and the path of the resource, so a dictionary
            // registered under another name does not count.
            if (res.id == RESID_CLASS_DICT && res.name == path && res.path == path) return true;
        }
        return false;
    }
    std::string pathOf(const std::string& name) const { return folder + "/" + name; }
    // The first full-pinyin candidate of `typed` in the engine the handler uses.
    std::string firstCandidate(const std::string& typed) {
        EngineInst* inst = engine().NewEngineInst();
        // The bracketed texts are no real candidates, so a failure shows up in a comparison as
        // what it is.
        if (!inst) return "<no instance>";
        engine().SetParam(inst, ZOR_PARAM_METHOD, PY_26);
        // Processing has to be started before the keys are sent. The instance is new for each
        // call, so no typed letters carry over.
        inst->Control(CTRL_START_PROCESSING, 0);
        for (char k : typed) inst->ProcessKey(k, KP_KEY, 0);
        std::string word, pinyin;
        std::u16string code;
        WordNode node{};
        if (inst->GetResult(0, word, pinyin, code, node) != 0) word = "<none>";
        engine().DeleteEngineInst(inst);
        return word;
    }
    // One id the source knows, served as `archive`.
    void offer(const std::string& id, const std::string& archive) {
        source.urls[id] = {"local:" + id};
        source.archives["local:" + id] = archive;
    }
    // A null id leaves the parameter out, which asks for the file already on disk. A pointer to an
    // empty string sends an empty id, which is a different request and is refused.
    std::vector<ImeParamsBody> addRes(const std::string& path, const std::string* id = nullptr) {
        ImeGrpcParam params;
        if (id) params["id"] = *id;
        return Send(Request(kClient, "addRes", params, path));
    }
    std::vector<ImeParamsBody> delRes(const std::string& path) { return Send(Request(kClient, "delRes", {}, path)); }

    ScriptedSource source;
    std::string folder;
    std::string outside;
};

void ExpectAnswer(const std::vector<ImeParamsBody>& answers, const std::string& command, int code,
                  const std::string& text) {
    ExpectOneAnswer(answers, kClient, command, true, code, text, "");
    // Keeps the index below from reading an empty list when the check above has already failed.
    if (!answers.empty()) {
        EXPECT_TRUE(answers[0].params.empty());
    }
}

TEST_F(CellDictTest, AddResWithIdDownloadsUnpacksWritesAndLoadsThenDelResUnloads) {
    const std::string id = "1001";
    const std::string path = pathOf("1001.bin");
    offer(id, MakeZip({{"geo.txt", kDictionary}}));

    ExpectAnswer(addRes(path, &id), "addRes", 0, "success");
    EXPECT_EQ(readFile(path), kDictionary);
    EXPECT_TRUE(loaded(path));
    struct stat st;
    // lstat does not follow links, so the mode is that of the entry itself. 0600 lets only the
    // owner read and write it.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::directory_iterator(folder)->path(), path) << "no temporary file left behind";

    ExpectAnswer(delRes(path), "delRes", 0, "success");
    EXPECT_FALSE(loaded(path));
}

TEST_F(CellDictTest, AddResWithoutIdLoadsTheFileAlreadyThere) {
    const std::string path = pathOf("7.bin");
    ASSERT_TRUE(writeFile(path, kDictionary));
    ExpectAnswer(addRes(path), "addRes", 0, "success");
    EXPECT_TRUE(loaded(path));
    // Without an id the source is not asked at all.
    EXPECT_EQ(source.lookups, 0);
}

TEST_F(CellDictTest, ArchivesThatAreNotOneSmallEntryAreRefusedWhole) {
    // The 200000 filler bytes stay well under the 1 MiB limit, so the refusal comes from the
    // damaged data and not from the size.
    std::string corrupt = MakeZip({{"d.txt", std::string(200000, 'x') + kDictionary}});
    for (size_t i = 60; i < 120; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);  // inside the deflated data
    const struct {
        const char* name;
        std::string archive;
    } cases[] = {
        {"two entries", MakeZip({{"a.txt", kDictionary}, {"b.txt", kDictionary}})},
        {"no entry", MakeZip({})},
        {"1 MiB + 1", MakeZip({{"big.txt", std::string(celldict::kMaxEntryBytes + 1, 'a')}})},
        {"corrupt data", corrupt},
        {"not an archive", "PK but not really a zip archive"},
        {"nothing", ""},
    };
    const std::string id = "1002";
    const std::string path = pathOf("1002.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so each one shows on its own that a refused archive leaves
        // the earlier file untouched.
        ASSERT_TRUE(writeFile(path, "previous version"));
        offer(id, c.archive);
        ExpectAnswer(addRes(path, &id), "addRes", -1, "Failed to zipDecompress");
        EXPECT_EQ(readFile(path), "previous version");
        EXPECT_FALSE(loaded(path));
    }
}

TEST_F(CellDictTest, FailedLookupsAndDownloadsAreAnsweredWithTheirOwnTexts) {
    const std::string path = pathOf("5.bin");
    const std::string id = "5";
    // The archive itself is good, so the failures below come from the lookup or the download
    // alone.
    source.archives["u"] = MakeZip({{"d.txt", kDictionary}});

    // Exactly one URL is accepted: two are refused even when they are equal, and so is none.
    source.urls[id] = {"u", "u"};
    ExpectAnswer(addRes(path, &id), "addRes", -1, "Failed to get url");
    source.urls[id] = {};
    ExpectAnswer(addRes(path, &id), "addRes", -1, "Failed to get url");
    source.urls[id] = {"u"};
    // A good URL does not help when the lookup reports an error. Its code is not passed on; the
    // answer carries -1.
    source.lookupRc = 100031;
    ExpectAnswer(addRes(path, &id), "addRes", -1, "Failed to get url");
    source.lookupRc = 0;
    // Unlike a lookup error, the download's own code is passed on in the answer.
    source.downloadRc = 100030;
    ExpectAnswer(addRes(path, &id), "addRes", 100030, "Failed to download resource");
    // Only the last request got as far as a download; the three failed lookups stopped before it.
    EXPECT_EQ(source.downloads, 1);
    EXPECT_FALSE(fileExists(path));

    const int lookupsBefore = source.lookups;
    // Empty, a path, a trailing letter, a sign and a leading space. A lenient number parser would
    // take some of these, such as "12a" or " 4".
    for (const std::string bad : {"", "1/../2", "12a", "-3", " 4"}) {
        ExpectAnswer(addRes(path, &bad), "addRes", -1, "Failed to get url");
    }
    EXPECT_EQ(source.lookups, lookupsBefore) << "an id that is not digits is never looked up";
}

TEST_F(CellDictTest, PathsOutsideTheFolderAreRefusedBeforeAnythingHappens) {
    const std::string id = "9";
    // A valid archive is on offer, so nothing but the path can cause the refusals below.
    offer(id, MakeZip({{"d.txt", kDictionary}}));
    const std::string home = wenlora::paths::homeDir();
    // The "2/9.bin" case passes a plain prefix comparison, so the separator has to be checked too.
    // In the NUL case the length 19 is 6 characters, the NUL and 12 more; without it the string
    // would end at the NUL and be an acceptable path.
    const std::string cases[] = {
        folder + "/../9.bin",
        folder + "/..",
        folder + "/.",
        folder + "2/9.bin",                    // a look-alike of the folder
        folder + "/sub/9.bin",
        folder + "//9.bin",
        folder + "/",
        folder,
        folder + std::string("/9.bin\0/../../x.bin", 19),  // the file system would stop at the NUL
        "9.bin",
        home + "/9.bin",
        "",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ExpectAnswer(addRes(path, &id), "addRes", -1, "Failed to load resource");
        ExpectAnswer(addRes(path), "addRes", -1, "Failed to load resource");
        ExpectAnswer(delRes(path), "delRes", -1, "Failed to unload resource");
    }
    // The path is checked before the source is asked, even for the requests with a valid id.
    EXPECT_EQ(source.lookups, 0);
    EXPECT_FALSE(fileExists(real_->userDir() + "/9.bin"));
    EXPECT_FALSE(fileExists(folder + "2"));
    EXPECT_TRUE(fs::is_empty(folder));
}

// Both ways of adding are tried on a link inside the folder that points to a file outside it.
TEST_F(CellDictTest, ASymbolicLinkIsReplacedWhenWrittenAndNeverLoaded) {
    const std::string target = outside + "/victim.txt";
    // The target is a valid dictionary, so the refusal to load it can only be due to the link.
    ASSERT_TRUE(writeFile(target, kDictionary));
    const std::string link = pathOf("11.bin");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    ExpectAnswer(addRes(link), "addRes", -1, "Failed to load resource");
    EXPECT_FALSE(loaded(link));

    const std::string id = "11";
    // Differs from the target's content, so the checks below can tell a replaced link from a write
    // that went through it.
    const std::string fresh = "# fresh\n新词 xin'ci\n";
    offer(id, MakeZip({{"d.txt", fresh}}));
    ExpectAnswer(addRes(link, &id), "addRes", 0, "success");
    EXPECT_EQ(readFile(target), kDictionary) << "the link's target is untouched";
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readFile(link), fresh);
}

TEST_F(CellDictTest, EngineRefusalsAreAnsweredAndADownloadedFileIsNotKept) {
    // The path is allowed but there is no file, which gives -2; a path that is not allowed gives
    // -1.
    ExpectAnswer(addRes(pathOf("404.bin")), "addRes", -2, "Failed to load resource");

    const std::string id = "12";
    const std::string path = pathOf("12.bin");
    offer(id, MakeZip({{"d.txt", "abc"}}));  // too short for the engine
    // The archive unpacks well, so the refusal comes from the engine. With no earlier version to
    // go back to, the file has to be gone.
    ExpectAnswer(addRes(path, &id), "addRes", -2, "Failed to load resource");
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(loaded(path));
}

// An update the engine refuses leaves the installed dictionary as it was, on
// disk and in use, and nothing of the download behind.
TEST_F(CellDictTest, ARefusedUpdateKeepsTheInstalledDictionary) {
    const std::string id = "15";
    const std::string path = pathOf("15.bin");
    offer(id, MakeZip({{"d.txt", kDictionary}}));
    ExpectAnswer(addRes(path, &id), "addRes", 0, "success");
    // Shows that the dictionary answers queries before the updates are tried; loaded() alone only
    // shows that it is listed.
    ASSERT_EQ(firstCandidate("shujuhu"), "数据湖");
    const struct {
        const char* what;
        std::string update;
        int code;
    } refused[] = {
        {"too short to be a dictionary", "abc", -2},
        {"no word the engine can spell", "# words\n测试 qqq'xxx 10\n", -3},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        offer(id, MakeZip({{"d.txt", r.update}}));
        ExpectAnswer(addRes(path, &id), "addRes", r.code, "Failed to load resource");
        // Checked in three places: the file's content, the engine's list and an actual candidate.
        // A handler that unloaded the old version and failed to bring it back would fail here.
        EXPECT_EQ(readFile(path), kDictionary);
        EXPECT_TRUE(loaded(path));
        EXPECT_EQ(firstCandidate("shujuhu"), "数据湖");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        // Comparing the whole listing also catches a temporary file left behind under another
        // name.
        EXPECT_EQ(files, std::vector<std::string>{path});
    }
    ExpectAnswer(delRes(path), "delRes", 0, "success");
}

TEST_F(CellDictTest, DelResOfAPathNeverLoadedSucceeds) {
    // Deleting is answered with success even if nothing was loaded, so a client may repeat it.
    ExpectAnswer(delRes(pathOf("31.bin")), "delRes", 0, "success");
}

TEST_F(CellDictTest, AFailedWriteIsAnError) {
    fs::remove_all(folder);
    // A regular file in the folder's place makes it impossible to create the folder or write into
    // it. SetUp removes it before the next test.
    ASSERT_TRUE(writeFile(folder, "a file where the folder should be"));
    const std::string id = "13";
    offer(id, MakeZip({{"d.txt", kDictionary}}));
    ExpectAnswer(addRes(pathOf("13.bin"), &id), "addRes", -4, "Failed to write resource");
    EXPECT_FALSE(loaded(pathOf("13.bin")));
}

TEST_F(CellDictTest, TheFolderIsCreatedWhenMissing) {
    // Undoes the folder that SetUp made, so the handler has to create it before it can write.
    fs::remove_all(folder);
    const std::string id = "14";
    offer(id, MakeZip({{"d.txt", kDictionary}}));
    ExpectAnswer(addRes(pathOf("14.bin"), &id), "addRes", 0, "success");
    EXPECT_EQ(readFile(pathOf("14.bin")), kDictionary);
}

TEST_F(CellDictTest, NoAnswerBeforeTheEngineIsSetOrForAnUnknownCommand) {
    // An unknown command gets no answer at all, not an error answer.
    EXPECT_TRUE(Send(Request(kClient, "listRes", {}, pathOf("1.bin"))).empty());
    wapper->setZorEngineInst(nullptr);
    // The file is a valid dictionary at an allowed path, so the silence is due to the missing
    // engine alone.
    ASSERT_TRUE(writeFile(pathOf("1.bin"), kDictionary));
    EXPECT_TRUE(addRes(pathOf("1.bin")).empty());
    EXPECT_TRUE(delRes(pathOf("1.bin")).empty());
    EXPECT_FALSE(loaded(pathOf("1.bin")));
}

// If the handler kept a lock during the download, the requests in the middle would block and the
// test would hang, because the release comes after them.
TEST_F(CellDictTest, ASlowDownloadHoldsUpNoOtherRequest) {
    const std::string id = "21";
    offer(id, MakeZip({{"d.txt", kDictionary}}));
    // Set before the thread starts, so its download cannot slip through.
    source.hold();
    std::thread slow([&] {
        ImeParamsBody body = Request(kClient, "addRes", {{"id", id}}, pathOf("21.bin"));
        wapper->onNotify(body);
    });
    // From here on the other thread is known to be inside the download, so the requests below
    // really overlap with it.
    source.waitInDownload();

    ExpectAnswer(delRes(pathOf("22.bin")), "delRes", 0, "success");
    ASSERT_TRUE(writeFile(pathOf("23.bin"), kDictionary));
    // Sent without an id, so it does not reach the held source and tests the handler alone.
    ExpectAnswer(addRes(pathOf("23.bin")), "addRes", 0, "success");
    wapper->setGlobalIme(nullptr, "test");  // takes the record lock

    source.release();
    slow.join();
    // The other requests were answered before the release, so the slow one's answer is the last.
    // The join makes sure that it has been sent.
    ExpectAnswer({server.sent().back()}, "addRes", 0, "success");
    EXPECT_TRUE(loaded(pathOf("21.bin")));
}

TEST_F(CellDictTest, TheOnlineServiceCatalogueServesItsSampleDictionaries) {
    wenlora::testing::TempDir service;
    // Points the service at an empty temporary folder, so no state from the machine or from other
    // tests plays a part.
    wenlora::testing::ScopedEnv serviceDir("WENLORA_SERVICE_DIR", service.path());
    wapper->setDictionarySource(nullptr);  // the library itself
    const std::string id = "1002";
    const std::string path = pathOf("1002.bin");
    ExpectAnswer(addRes(path, &id), "addRes", 0, "success");
    // The sample must arrive byte for byte, as the installed file is compared with the one in the
    // resource folder.
    EXPECT_EQ(readFile(path), readFile(wenlora::paths::resourceDir() + "/celldict-samples/computing.txt"));
    EXPECT_TRUE(loaded(path));

    // Digits only, so it passes the id check and is turned down by the catalogue itself.
    const std::string unknown = "999999";
    ExpectAnswer(addRes(pathOf("999999.bin"), &unknown), "addRes", -1, "Failed to get url");
}

TEST(CellDictPath, AcceptsAnyFileNameDirectlyInTheFolder) {
    // Any extension will do, and "..bin" or "..." are ordinary names. Refused are "." and "..", an
    // empty name, and any path when the folder is empty.
    const struct {
        const char* path;
        const char* folder;
        bool accepted;
    } cases[] = {
        {"/h/.config/wenlora/celldcits/1.bin", "/h/.config/wenlora/celldcits", true},
        {"/h/c/..bin", "/h/c", true},
        {"/h/c/1.BIN", "/h/c", true},
        {"/h/c/9.txt", "/h/c", true},
        {"/h/c/.bin", "/h/c", true},
        {"/h/c/...", "/h/c", true},
        {"/h/c/1.bin", "", false},
        {"/h/c/..", "/h/c", false},
        {"/h/c/.", "/h/c", false},
        {"/h/c/", "/h/c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(celldict::IsDictionaryPath(c.path, c.folder), c.accepted) << c.path;
}

TEST(CellDictZip, AnEntryOfExactlyTheLimitIsKept) {
    const std::string entry(celldict::kMaxEntryBytes, 'z');
    // Filled beforehand to show that the entry is appended and existing content is kept.
    std::string out = "kept:";
    ASSERT_EQ(celldict::zipDecompress(MakeZip({{"d", entry}}), out), celldict::UnzipError::None);
    EXPECT_EQ(out, "kept:" + entry);
    out.clear();
    // One byte over the limit. The output stays empty, so a caller does not get a cut-off entry.
    EXPECT_EQ(celldict::zipDecompress(MakeZip({{"d", entry + "z"}}), out), celldict::UnzipError::EntryTooLarge);
    EXPECT_TRUE(out.empty());
}

}  // namespace
