// Downloading a category dictionary from the local service into ~/.config/wenlora/celldcits.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>

#include "accounts_test_support.h"
#include "celldownload.h"

using accounts_test::PrivateService;
using accounts_test::waitUntil;

namespace {

// Entries at the same position in both lists come from the same signal.
struct Statuses {
    QVector<int> statuses;
    QVector<int> indexes;
};

Statuses download(UserDict& dict, const QString& url) {
    CellDownload worker;
    worker.setStepPause(0);
    // The 7 comes back with each status, which shows that the index passes through unchanged.
    worker.setInfo(&dict, url, 7);
    Statuses run;
    // The lambda has no receiver object, so Qt calls it directly in the emitting thread. `run` is
    // therefore looked at only after wait().
    QObject::connect(&worker, &CellDownload::download_finished, [&](UserDict* d, int rc, int index) {
        EXPECT_EQ(d, &dict);
        run.statuses.append(rc);
        run.indexes.append(index);
    });
    worker.start();
    EXPECT_TRUE(worker.wait(20000));
    QCoreApplication::processEvents();
    return run;
}

// Each case has its own home and service folder, so no file passes from one case to the next.
class CellDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(accounts_test::seedCatalogue(service.serviceDir(), {{"1001", "地理名词", "12", "北京\t1\n"},
                                                                        {"1002", "美食词汇", "8", "火锅\t1\n"}}));
    }
    std::string dictFile(const std::string& id) { return service.configFile("celldcits/" + id + ".bin"); }
    PrivateService service;
};

TEST_F(CellDownloadTest, AnInstalledDictionaryReportsEachStepInOrder) {
    UserDict dict{"1001", "地理名词", "1", "3"};
    const Statuses run = download(dict, "local:1001");
    EXPECT_EQ(run.statuses, QVector<int>({0, 1, 3}));
    EXPECT_EQ(run.indexes, QVector<int>({7, 7, 7}));
    EXPECT_EQ(wenlora::testing::readFile(dictFile("1001")), "北京\t1\n") << "the folder is made as needed";
}

TEST_F(CellDownloadTest, FailuresEndWithOneFinalStatusAndNoFile) {
    UserDict unknown{"1003", "x", "1", "1"};
    // The catalogue has no 1003, so -1 is the only status.
    EXPECT_EQ(download(unknown, "local:1003").statuses, QVector<int>({-1}));
    UserDict outside{"../../evil", "x", "1", "1"};
    // The address is valid, so steps 0 and 1 are reached. The id names the target file, and
    // "../../evil" would lead from celldcits up to .config/evil.bin, so the run ends with 2.
    EXPECT_EQ(download(outside, "local:1001").statuses, QVector<int>({0, 1, 2}));
    EXPECT_FALSE(wenlora::testing::fileExists(service.home() + "/.config/evil.bin"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dictFile("1003"))));
}

TEST_F(CellDownloadTest, TwoDownloadsAtOnceEachWriteTheirOwnFile) {
    UserDict first{"1001", "a", "1", "1"};
    UserDict second{"1002", "b", "1", "2"};
    CellDownload one, two;
    for (auto* pair : {&one, &two}) pair->setStepPause(0);
    one.setInfo(&first, "local:1001", 0);
    two.setInfo(&second, "local:1002", 0);
    // Both threads are started before either is waited for, so they can overlap; the contents show
    // that neither took the other's text.
    one.start();
    two.start();
    ASSERT_TRUE(one.wait(20000));
    ASSERT_TRUE(two.wait(20000));
    EXPECT_EQ(wenlora::testing::readFile(dictFile("1001")), "北京\t1\n");
    EXPECT_EQ(wenlora::testing::readFile(dictFile("1002")), "火锅\t1\n");
}

}  // namespace
