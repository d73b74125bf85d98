// Backup and restore of the signed-in user's data.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>

#include <nubi/NubiApi.h>

#include "accounts_test_support.h"
#include "uploadthread.h"
#include "useruploaddialog.h"

using accounts_test::child;
using accounts_test::PrivateService;
using accounts_test::waitUntil;
using wenlora::testing::ScopedEnv;

namespace {

// SetUp() registers this account anew for each test, on that test's own service.
const char* const kSyncPhone = "13900139000";
const char* const kSyncPassword = "sync2024";

class Sync : public ::testing::Test {
protected:
    // The order matters: the account must exist before the login, and the login must succeed
    // before a test can transfer anything. The folder is made last, for the files that put()
    // writes.
    void SetUp() override {
        ASSERT_TRUE(accounts_test::registerAccount(service.serviceDir(), kSyncPhone, kSyncPassword));
        std::string errmsg;
        ASSERT_EQ(NubiApi::accountLogin(kSyncPhone, kSyncPassword, errmsg), 0);
        ASSERT_TRUE(wenlora::testing::makeDirs(service.home() + "/.config/wenlora"));
        confirm = child<QPushButton>(dialog, "pushButton");
        mark = child<QLabel>(dialog, "label_5");
        text = child<QLabel>(dialog, "label_6");
        progress = child<QLabel>(dialog, "label_3");
        // The worker is found by object name among the dialog's children, like the widgets. The
        // dialog owns all five objects, so the fixture does not delete them.
        worker = child<UploadThread>(dialog, "uploadThread");
    }
    void TearDown() override {
        // The worker has to end before the fixture's members are destroyed, since destroying a
        // running QThread aborts the program. The events are processed next so that signals it
        // queued are delivered while the dialog still exists.
        worker->wait();
        QCoreApplication::processEvents();
    }
    void put(const std::string& name, const std::string& content) {
        // A failed ASSERT leaves put() but not the test that called it; the test is marked as
        // failed and goes on.
        ASSERT_TRUE(wenlora::testing::writeFile(service.configFile(name), content));
    }
    // Names of the files in the account's backup on the service.
    QStringList backedUp() {
        QStringList names;
        QDirIterator it(QString::fromStdString(service.serviceDir() + "/backups"), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) names << QFileInfo(it.next()).fileName();
        // QDirIterator promises no order, so the names are sorted before a test compares them with
        // a list.
        names.sort();
        return names;
    }
    // Declared before the dialog on purpose: members are built in this order and destroyed in
    // reverse, so the service is in place for the dialog's whole life.
    PrivateService service;
    UserUploadDialog dialog;
    QPushButton* confirm;
    QLabel* mark;
    QLabel* text;
    QLabel* progress;
    UploadThread* worker;
};

TEST_F(Sync, EveryKindIsUploadedAlsoAfterAFailure) {
    put("userdict.bin", "words");
    put("inputmethod.ini", "[common]\n");
    // a phrase file that cannot be read: that upload fails
    ASSERT_TRUE(wenlora::testing::makeDirs(service.configFile("usercustom.bin")));
    // The spy is connected before the upload starts, so the result cannot slip past it.
    QSignalSpy result(&dialog, &UserUploadDialog::upload_result);
    dialog.show();
    // The kind that fails stands between two good ones. Stopping at the first failure would lose
    // the settings, which come after it.
    dialog.upload({ZU_ACCOUNT_RES_USERDICT, ZU_ACCOUNT_RES_USERCUSTOM, ZU_ACCOUNT_RES_IMECONFIG});
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(progress->isVisible());
    ASSERT_TRUE(waitUntil([&] { return result.count() == 1; }));
    // The first value of the signal is 1 for an upload and 2 for a download; the second tells
    // whether it succeeded.
    EXPECT_EQ(result[0][0].toInt(), 1);
    EXPECT_FALSE(result[0][1].toBool());
    EXPECT_EQ(text->text(), "账号同步失败");
    EXPECT_EQ(mark->styleSheet(), "QLabel{background:url(:/res/ch.png)}");
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_FALSE(progress->isVisible());
    // One failed kind makes the whole result a failure, yet the two others are in the backup.
    EXPECT_EQ(backedUp(), QStringList({"inputmethod.ini", "userdict.bin"}));
}

// A user without custom phrases or learned words yet backs up the rest.
TEST_F(Sync, KindsWithoutALocalFileAreNoFailure) {
    struct Case {
        const char* name;
        bool withSettings;
        bool succeeds;
    };
    // Both rows ask for the same three kinds. With the settings file present, two missing files
    // still count as success; with none of the three there is nothing to back up, and that is a
    // failure.
    const Case cases[] = {{"settings only", true, true}, {"nothing at all", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withSettings) put("inputmethod.ini", "[common]\n");
        // A new spy for each row, so its count starts at zero and the wait below cannot be met by
        // the row before.
        QSignalSpy result(&dialog, &UserUploadDialog::upload_result);
        dialog.upload({ZU_ACCOUNT_RES_USERDICT, ZU_ACCOUNT_RES_USERCUSTOM, ZU_ACCOUNT_RES_IMECONFIG});
        ASSERT_TRUE(waitUntil([&] { return result.count() == 1; }));
        EXPECT_EQ(result[0][1].toBool(), c.succeeds);
        EXPECT_EQ(text->text(), c.succeeds ? "账号同步成功" : "账号同步失败");
        // The result can arrive before the thread has quite ended. Waiting here keeps the file
        // from being removed, and the next upload from starting, while it still runs.
        worker->wait();
        QFile::remove(QString::fromStdString(service.configFile("inputmethod.ini")));
    }
}

TEST_F(Sync, RestoreWritesTheAskedKindsOnly) {
    put("usercustom.bin", "backed up phrases");
    put("userdict.bin", "backed up words");
    std::string errmsg;
    ASSERT_EQ(NubiApi::uploadUserdata({ZU_ACCOUNT_RES_USERCUSTOM}, errmsg), 0);
    ASSERT_EQ(NubiApi::uploadUserdata({ZU_ACCOUNT_RES_USERDICT}, errmsg), 0);
    // Both files now differ from their backups, so the contents at the end show which one the
    // download has written.
    put("usercustom.bin", "changed");
    put("userdict.bin", "changed");

    QSignalSpy result(&dialog, &UserUploadDialog::upload_result);
    dialog.download({ZU_ACCOUNT_RES_USERCUSTOM});
    ASSERT_TRUE(waitUntil([&] { return result.count() == 1; }));
    EXPECT_EQ(result[0][0].toInt(), 2);
    EXPECT_TRUE(result[0][1].toBool());
    EXPECT_EQ(text->text(), "账号同步成功");
    EXPECT_EQ(mark->styleSheet(), "QLabel{background:url(:/res/dh.png)}");
    EXPECT_EQ(wenlora::testing::readFile(service.configFile("usercustom.bin")), "backed up phrases");
    EXPECT_EQ(wenlora::testing::readFile(service.configFile("userdict.bin")), "changed");

    // An empty list succeeds, while asking for kinds that have no local file at all fails. The two
    // cases must not be merged.
    dialog.upload({});
    ASSERT_TRUE(waitUntil([&] { return result.count() == 2; }));
    EXPECT_TRUE(result[1][1].toBool()) << "nothing to upload is a success";
}

TEST_F(Sync, ALateResultIsShownAndReportedAfterTheTimeOut) {
    put("usercustom.bin", "backed up phrases");
    std::string errmsg;
    ASSERT_EQ(NubiApi::uploadUserdata({ZU_ACCOUNT_RES_USERCUSTOM}, errmsg), 0);
    put("usercustom.bin", "changed");
    QSignalSpy result(&dialog, &UserUploadDialog::upload_result);
    const struct {
        const char* inject;
        bool closeAfterTimeOut;
        bool ok;
        const char* text;
    } cases[] = {{"downloadUserdata@400", true, true, "账号同步成功"},
                 {"downloadUserdata@400", false, true, "账号同步成功"},
                 {"downloadUserdata=-3@400", true, false, "账号同步失败"}};
    for (const auto& c : cases) {
        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        // The spy is shared by all rows; emptying it makes the count of 1 below belong to this
        // row.
        result.clear();
        dialog.show();
        dialog.download({ZU_ACCOUNT_RES_USERCUSTOM});
        // Calls the time-out slot by name while the injected delay still holds the download back,
        // so the message is reached without the real waiting time.
        QMetaObject::invokeMethod(&dialog, "upload_timeout");
        EXPECT_EQ(text->text(), "账号同步超时") << c.inject;
        EXPECT_TRUE(confirm->isEnabled()) << c.inject;
        // Stands for a user who closes the dialog after the time-out. The late result has to bring
        // it back, which the visibility check below relies on.
        if (c.closeAfterTimeOut) dialog.hide();
        ASSERT_TRUE(waitUntil([&] { return result.count() == 1; })) << c.inject;
        EXPECT_EQ(result[0][0].toInt(), 2) << c.inject;
        EXPECT_EQ(result[0][1].toBool(), c.ok) << c.inject;
        EXPECT_EQ(text->text(), c.text) << c.inject;
        EXPECT_TRUE(dialog.isVisible()) << c.inject << ": the user is told";
        // The worker must be done before the injection ends with this turn and the next row starts
        // another download.
        worker->wait();
    }
    // "changed" was written once, before the loop. The first two rows restore the backup, and the
    // failing last row must leave it as it is.
    EXPECT_EQ(wenlora::testing::readFile(service.configFile("usercustom.bin")), "backed up phrases");
}

TEST_F(Sync, ATransferAskedForAfterATimeOutStartsWhenTheFirstHasEnded) {
    QSignalSpy result(&dialog, &UserUploadDialog::upload_result);
    {
        // The block keeps the delay in force until both results are in, because the second
        // transfer starts only after the first has ended.
        ScopedEnv inject("WENLORA_NUBI_INJECT", "uploadUserdata@500");
        put("userdict.bin", "words");
        dialog.upload({ZU_ACCOUNT_RES_USERDICT});
        QMetaObject::invokeMethod(&dialog, "upload_timeout");
        EXPECT_EQ(text->text(), "账号同步超时");
        EXPECT_TRUE(confirm->isEnabled());

        // Asked again while the first transfer still runs: waits for it.
        dialog.download({ZU_ACCOUNT_RES_USERDICT});
        // The second request takes the dialog over: the time-out message goes and the progress
        // returns, although the first transfer is still running.
        EXPECT_FALSE(text->isVisibleTo(&dialog));
        EXPECT_TRUE(progress->isVisibleTo(&dialog));
        EXPECT_FALSE(confirm->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return result.count() == 2; }));
    }
    EXPECT_EQ(result[0][0].toInt(), 1) << "the first is reported, not shown";
    EXPECT_TRUE(result[0][1].toBool());
    EXPECT_EQ(result[1][0].toInt(), 2);
    // The download needs the words that the first upload puts into the backup, so its success also
    // fits the order of the two.
    EXPECT_TRUE(result[1][1].toBool());
    EXPECT_EQ(text->text(), "账号同步成功");
    // Once the thread has ended and its events are handled, the count is checked again: two
    // requests may not produce a third result.
    ASSERT_TRUE(worker->wait(20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(result.count(), 2);
}

}  // namespace

namespace {

TEST(Pictures, TheDialogsPicturesAreBuiltIn) {
    UserUploadDialog dialog;  // registers the pictures
    QMovie spinner(":/res/logining.gif");
    ASSERT_TRUE(spinner.isValid());
    EXPECT_EQ(spinner.frameCount(), 8);
    // isValid() does not decode the whole picture. Jumping to each frame does, so a damaged later
    // frame is found and its index named in the failure.
    for (int frame = 0; frame < spinner.frameCount(); ++frame) {
        ASSERT_TRUE(spinner.jumpToFrame(frame)) << frame;
        EXPECT_EQ(spinner.currentImage().size(), QSize(84, 84));
    }
    // These are the marks the dialog shows beside its message: "dh.png" for success, "ch.png" for
    // failure.
    EXPECT_EQ(QImage(":/res/dh.png").size(), QSize(38, 38));
    EXPECT_EQ(QImage(":/res/ch.png").size(), QSize(38, 38));
}

}  // namespace
