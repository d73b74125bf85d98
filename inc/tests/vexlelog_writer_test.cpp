// The logger's output: line format, header blocks, rotation and pruning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "sutils.h"
#include "temp_home.h"
#include "vexlelog.h"

using wenlora::testing::TempDir;
using wenlora::testing::fileExists;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

using Cfg = VexleLog_Cfg_T<>;

// GoogleTest builds a new fixture for every test, so each has its own dir_ and starts without
// another test's logs. The tests keep their loggers in locals, which are destroyed before dir_.
class VexleLogWriter : public ::testing::Test {
protected:
    // Only names the path. The logs folder is not made here, so a test that needs files in it
    // before the logger opens calls makeDirs first.
    std::string logPath() const { return dir_.file("logs/app.log"); }

    // A configuration for exact size arithmetic: bare lines ending in "\n",
    // no header blocks.
    Cfg plainConfig(unsigned long long maxSize) const {
        Cfg cfg(logPath().c_str(), "app", lgm_text);
        cfg.style(lgs_crlf);
        cfg.has_head_ = false;
        cfg.max_size(maxSize);
        return cfg;
    }

    // Checks the result with EXPECT rather than ASSERT, so the caller gets its logger even when
    // opening fails. The ENOTDIR test depends on that and goes on using it.
    std::unique_ptr<VexleLog_Impl> open(const Cfg& cfg, int expected = 0) {
        std::unique_ptr<VexleLog_Impl> logger(new VexleLog_Impl());
        EXPECT_EQ(logger->open(&cfg, nullptr, nullptr), expected);
        return logger;
    }

    // Sorting by name stands in for sorting by age: callers take the first entry as the oldest and
    // join the files in this order. The pattern needs "app_", so the current app.log is left out.
    // The listing's return value is dropped, so a missing folder looks the same as no rotation.
    std::vector<std::string> rotatedFiles() const {
        std::vector<std::string> files;
        sp::get_file_list(dir_.file("logs").c_str(), files, "app_*.vexlelog", false);
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir dir_;
};

TEST_F(VexleLogWriter, DefaultStyleLineFormatAndHeader) {
    Cfg cfg(logPath().c_str(), "vexle log", lgm_text);
    cfg.level(lgl_normal);
    auto logger = open(cfg);
    logger->vexlelog_info("hello");
    logger->vexlelog_info("already ended\n");
    logger->flush();

    const std::string text = readFile(logPath());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(std::string(61, '=') + "\n\tQuorvel vexlelog file\n\tSubject :    vexle log\n"
                         "\tCreated-Time :    ", 0),
              0u)
        << text;
    // At least four hexadecimal digits, zero-padded: pid 255 gives "00ff", while pid 70000 needs
    // five and gives "11170".
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(::getpid()));
    // Searched for rather than matched whole, because the header block stands before the line.
    // Date, time and thread id vary between runs, so only their shape is fixed; the pid must be
    // this process's own.
    const std::regex line(std::string(R"(\[\d\d/\d\d/\d\d-\d\d:\d\d:\d\d \d{3}\]\[INF\]\[Px)") + pid +
                          R"(\]\[Tx[0-9a-f]{4,}\] hello\n)");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
    EXPECT_NE(text.find("] already ended\n"), std::string::npos);
    EXPECT_EQ(text.find("already ended\n\n"), std::string::npos) << "no second line end";
}

TEST_F(VexleLogWriter, StyleNoneWritesBareMessagesWithoutBlocks) {
    Cfg cfg(logPath().c_str(), "app", lgm_text);
    cfg.style(lgs_none);
    auto logger = open(cfg);
    logger->vexlelog_error("one");
    logger->vexlelog_error("two");
    // Destroys the logger instead of flushing it, so the text must have reached the file by then.
    // The exact comparison also shows that closing adds no trailer in this style.
    logger.reset();
    EXPECT_EQ(readFile(logPath()), "onetwo");
}

TEST_F(VexleLogWriter, LevelMaskDecidesWhatIsWritten) {
    Cfg cfg = plainConfig(1 << 20);
    // The level is a set of bits, not a threshold: info is written although warning, which is left
    // out of the mask, is not.
    cfg.level(lgl_error | lgl_info);
    auto logger = open(cfg);
    EXPECT_TRUE(logger->vexlelog_enable(lgl_error));
    EXPECT_FALSE(logger->vexlelog_enable(lgl_warning));
    logger->vexlelog_error("e");
    logger->vexlelog_warn("w");
    logger->vexlelog_info("i");
    logger->vexlelog_debug("d");
    logger->flush();
    EXPECT_EQ(readFile(logPath()), "e\ni\n");
}

TEST_F(VexleLogWriter, OutputOffWritesNothingAndNeverReadsALaterConfigFile) {
    const std::string cfgFile = dir_.file("norvish.ini");
    Cfg cfg(logPath().c_str(), "vexle log", lgm_text);
    cfg.level(0);
    cfg.output(0);
    // The named file does not exist yet, so the zero level and output set above are what the
    // logger opens with.
    cfg.read_config("logger", cfgFile.c_str());
    auto logger = open(cfg);
    for (int lvl : {lgl_crit, lgl_error, lgl_warning, lgl_info, lgl_debug, lgl_trace})
        EXPECT_FALSE(logger->vexlelog_enable(static_cast<VEXLELOG_LEVEL>(lvl)));
    logger->vexlelog_error("nothing");
    // The file turns up between two log calls and asks for output at all levels. If the second
    // call picked it up, the checks below would find a log.
    writeFile(cfgFile, "[logger]\noutput=1\nlevel=all\n");
    logger->vexlelog_error("still nothing");
    EXPECT_FALSE(fileExists(logPath()));
    EXPECT_FALSE(fileExists(dir_.file("logs"))) << "no folder without the file bit";
}

TEST_F(VexleLogWriter, FiltersDropLines) {
    Cfg cfg = plainConfig(1 << 20);
    cfg.includes_ = {"keep"};
    cfg.excludes_ = {"secret"};
    auto logger = open(cfg);
    logger->vexlelog_error("keep this");
    logger->vexlelog_error("drop this");
    // Matches both lists and must be dropped, so an exclusion outweighs an inclusion.
    logger->vexlelog_error("keep secret");
    logger->flush();
    EXPECT_EQ(readFile(logPath()), "keep this\n");
}

TEST_F(VexleLogWriter, CreatesFolderAndAPrivateFile) {
    Cfg cfg(dir_.file("a/b/c/app.log").c_str(), "app", lgm_text);
    auto logger = open(cfg);
    struct stat st;
    ASSERT_EQ(::stat(dir_.file("a/b/c").c_str(), &st), 0);
    // The mask strips the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(dir_.file("a/b/c/app.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a log can hold what the user typed";
}

TEST_F(VexleLogWriter, ReopeningAddsTheMissingLineEnd) {
    wenlora::testing::makeDirs(dir_.file("logs"));
    writeFile(logPath(), "partial");
    Cfg cfg(logPath().c_str(), "app", lgm_text);
    auto logger = open(cfg);
    // Read without a log call or a flush, so open itself must have written both the missing line
    // end and the header.
    EXPECT_EQ(readFile(logPath()).rfind("partial\n" + std::string(61, '='), 0), 0u);
}

TEST_F(VexleLogWriter, UnwritableFileReportsErrnoAndKeepsWorking) {
    const std::string obstacle = dir_.file("logs");
    // With a regular file named "logs", no path below it can be created, which is where ENOTDIR
    // comes from.
    writeFile(obstacle, "a file where the folder should be");
    Cfg cfg = plainConfig(1 << 20);
    cfg.output(lgo_file | lgo_console);
    auto logger = open(cfg, ENOTDIR);

    // Without its file the logger still serves the console and leaves what
    // is in the way alone.
    ::testing::internal::CaptureStdout();
    logger->vexlelog_error("to the console only");
    logger->flush();
    // Moves text still in the C library's buffer to the descriptor that the capture reads.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to the console only\n");
    EXPECT_EQ(readFile(obstacle), "a file where the folder should be");

    // Once the way is clear the same logger opens its file again.
    ASSERT_EQ(::unlink(obstacle.c_str()), 0);
    cfg.output(lgo_file);
    // Opens the same object a second time with no close in between, now with the file as its only
    // output.
    ASSERT_EQ(logger->open(&cfg, nullptr, nullptr), 0);
    logger->vexlelog_error("to the file");
    logger->flush();
    EXPECT_EQ(readFile(logPath()), "to the file\n");
}

TEST_F(VexleLogWriter, RotatesAtTheSizeLimit) {
    auto logger = open(plainConfig(100));
    for (int i = 0; i < 11; ++i) logger->vexlelog_error("line %03d", i);  // 9 bytes each
    logger->vexlelog_error("abc");  // 99 + 4 bytes would pass the limit
    logger->flush();
    const std::vector<std::string> rotated = rotatedFiles();
    ASSERT_EQ(rotated.size(), 1u);
    // The size is checked before the write: the old file stays at 99 bytes and the line that did
    // not fit starts the new one.
    EXPECT_EQ(readFile(rotated[0]).size(), 99u);
    EXPECT_EQ(readFile(logPath()), "abc\n");
}

// Ten lines of 10 bytes make exactly 100, which is still allowed; only the next line, which would
// make 102, causes a rotation.
TEST_F(VexleLogWriter, ALineThatExactlyFillsTheFileStays) {
    auto logger = open(plainConfig(100));
    for (int i = 0; i < 10; ++i) logger->vexlelog_error("line %04d", i);  // 10 bytes each
    logger->flush();
    EXPECT_TRUE(rotatedFiles().empty());
    EXPECT_EQ(readFile(logPath()).size(), 100u);
    logger->vexlelog_error("x");
    logger->flush();
    EXPECT_EQ(rotatedFiles().size(), 1u);
    EXPECT_EQ(readFile(logPath()), "x\n");
}

TEST_F(VexleLogWriter, RotationsWithinOneSecondKeepEveryLineInOrder) {
    Cfg cfg = plainConfig(100);
    cfg.max_count_ = 0;  // keep all
    auto logger = open(cfg);
    std::string expected;
    for (int i = 0; i < 35; ++i) {
        logger->vexlelog_error("line %04d", i);
        char buf[16];
        std::snprintf(buf, sizeof buf, "line %04d\n", i);
        expected += buf;
    }
    logger->flush();
    const std::vector<std::string> rotated = rotatedFiles();
    ASSERT_EQ(rotated.size(), 3u) << "no rotated file may replace another";
    std::string all;
    for (const std::string& f : rotated) all += readFile(f);
    all += readFile(logPath());
    // Holds only if files rotated within the same second get different names that also sort in the
    // order they were made.
    EXPECT_EQ(all, expected);
}

TEST_F(VexleLogWriter, RotationDeletesTheOldestFiles) {
    wenlora::testing::makeDirs(dir_.file("logs"));
    const char* hours[] = {"01", "02", "03", "04", "05"};
    // Each file holds its own hour, so the checks below can tell from the content which files
    // survived.
    for (const char* h : hours)
        writeFile(dir_.file(std::string("logs/app_2020-01-05_") + h + "-00-00.vexlelog"), h);

    Cfg cfg = plainConfig(100);
    cfg.max_count(3);
    auto logger = open(cfg);
    // 99 characters and the line end fill the file to its limit of 100, so "next" forces one
    // rotation. That makes six rotated files, of which 01, 02 and 03 must go. The limit of three
    // does not count the current app.log.
    logger->vexlelog_error("%s", std::string(99, 'x').c_str());
    logger->vexlelog_error("next");
    logger->flush();

    const std::vector<std::string> rotated = rotatedFiles();
    ASSERT_EQ(rotated.size(), 3u);
    EXPECT_EQ(readFile(rotated[0]), "04");
    EXPECT_EQ(readFile(rotated[1]), "05");
    EXPECT_EQ(readFile(rotated[2]), std::string(99, 'x') + "\n");
}

// Many rotations within one second while old files are pruned: the files
// kept are always the newest, so every thread's lines run on without a gap
// from the oldest kept file to the current one.
TEST_F(VexleLogWriter, PruningInOneSecondKeepsTheNewestFiles) {
    // A line such as "T0 00000" takes 9 bytes with its end, so 2275 lines fit into 20480 bytes.
    // The 20000 lines therefore cause 8 rotations: 5 files are pruned, 3 are kept and 1800 lines
    // remain in the current file.
    Cfg cfg = plainConfig(20 * 1024);
    cfg.max_count(3);
    auto logger = open(cfg);
    const int kThreads = 4, kLines = 5000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&logger, t] {
            for (int n = 0; n < kLines; ++n) logger->vexlelog_error("T%d %05d", t, n);
        });
    for (std::thread& w : writers) w.join();
    logger->flush();

    const std::vector<std::string> rotated = rotatedFiles();
    ASSERT_EQ(rotated.size(), 3u);
    std::string all;
    for (const std::string& f : rotated) all += readFile(f);
    all += readFile(logPath());
    // -1 marks a thread of which no line has been seen yet.
    std::vector<int> last(kThreads, -1);
    std::istringstream lines(all);
    int t = 0, n = 0;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_EQ(std::sscanf(line.c_str(), "T%d %d", &t, &n), 2) << line;
        // The first line seen of a thread may carry any number, since earlier ones can be in
        // pruned files. From then on each number must follow the one before.
        if (last[t] >= 0) {
            ASSERT_EQ(n, last[t] + 1) << "a newer file was deleted before an older one";
        }
        last[t] = n;
    }
    // A thread that ran before the others (as under a slow, serialising
    // scheduler) may have all its lines in files pruned since; any thread
    // still seen ends with its last line.
    int seen = 0;
    for (int i = 0; i < kThreads; ++i) {
        if (last[i] < 0) continue;
        ++seen;
        EXPECT_EQ(last[i], kLines - 1) << "thread " << i;
    }
    // Without this the loop above would pass when no thread was seen at all.
    EXPECT_GT(seen, 0);
}

TEST_F(VexleLogWriter, OverwriteEmptiesTheFileInPlace) {
    Cfg cfg(logPath().c_str(), "app", lgm_text);
    cfg.style(lgs_crlf);
    cfg.max_size(300);
    cfg.overwrite_ = true;
    auto logger = open(cfg);
    const std::string first = readFile(logPath());
    EXPECT_NE(first.find("Created"), std::string::npos);
    for (int i = 0; i < 40; ++i) logger->vexlelog_error("line %04d", i);
    logger->flush();
    const std::string text = readFile(logPath());
    EXPECT_TRUE(rotatedFiles().empty());
    EXPECT_EQ(text.find("Created"), std::string::npos);
    EXPECT_EQ(text.rfind(std::string(61, '=') + "\n\tQuorvel vexlelog file\n", 0), 0u);
    EXPECT_NE(text.find("Continued"), std::string::npos);
    EXPECT_NE(text.find("line 0039\n"), std::string::npos);
    EXPECT_EQ(text.find("line 0000\n"), std::string::npos);
}

TEST_F(VexleLogWriter, RotationWritesTrailerAndHeader) {
    Cfg cfg(logPath().c_str(), "app", lgm_text);
    cfg.style(lgs_crlf);
    cfg.max_size(600);
    auto logger = open(cfg);
    // The lines alone come to 400 bytes, short of the 600 limit, so the rotation expected below
    // needs the header block to count towards the size.
    for (int i = 0; i < 40; ++i) logger->vexlelog_error("line %04d", i);
    logger->flush();
    const std::vector<std::string> rotated = rotatedFiles();
    ASSERT_FALSE(rotated.empty());
    const std::string old = readFile(rotated[0]);
    EXPECT_NE(old.find("\tapp Continue-Time: "), std::string::npos) << old;
    EXPECT_NE(readFile(logPath()).find("\tContinued-Time :    "), std::string::npos);
}

TEST_F(VexleLogWriter, LinesFromManyThreadsStayWholeAcrossRotations) {
    Cfg cfg = plainConfig(2000);
    // Keeps every rotated file. At 23 bytes a line, 86 lines fit into 2000 bytes, so the 1200
    // lines leave 13 rotated files, and pruning any would spoil the final count.
    cfg.max_count_ = 0;
    auto logger = open(cfg);
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < kLines; ++i) logger->vexlelog_error("thread %d line %04d end", t, i);
        });
    for (std::thread& th : threads) th.join();
    logger->flush();

    std::string all;
    for (const std::string& f : rotatedFiles()) all += readFile(f);
    all += readFile(logPath());
    std::istringstream in(all);
    std::string line;
    std::vector<int> next(kThreads, 0);
    const std::regex whole(R"(thread (\d) line (\d{4}) end)");
    int count = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << "torn line: " << line;
        const int t = std::stoi(m[1]);
        // next[t] is the number due from thread t. It starts at 0, so a lost, repeated or swapped
        // line shows up here.
        EXPECT_EQ(std::stoi(m[2]), next[t]++) << "lines of one thread stay in order";
        ++count;
    }
    // Catches lines missing from the end of a thread's run, which the order check cannot notice.
    EXPECT_EQ(count, kThreads * kLines);
}

TEST(VexleLogLevelTag, Table) {
    // Never opened: the tag lookup has to work without a configuration.
    VexleLog_Impl logger;
    const struct {
        int level;
        const char* tag;
    } cases[] = {{1, "CRT"},  {2, "ERR"},  {3, "WAN"},   {4, "WAN"},   {8, "INF"}, {16, "VBS"},
                 {32, "DBG"}, {64, "PRF"}, {128, "TRC"}, {256, "SPK"}, {512, "UNK"}};
    // The value 3 is no single bit and is expected to share the tag of 4, the next level up; 512
    // lies past the last named level.
    for (const auto& c : cases) EXPECT_STREQ(logger.level_str(c.level), c.tag) << c.level;
}

}  // namespace
