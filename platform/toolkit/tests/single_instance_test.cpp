/*
 * Checks the single-instance lock between lock objects of one process, between processes, and in
 * where it puts its file. The cross-process test runs a helper program that claims a name, reports
 * the outcome on standard output and then stays alive if it got the name. Environment variables
 * are overridden per scope, so each path check sees just the folders it names.
 */
#include "wtk/single_instance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "temp_home.h"
#include "wtk/application.h"

using wenlora::testing::ScopedEnv;
using wenlora::testing::TempHome;
using Result = wtk::SingleInstanceLock::Result;

namespace {

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    wtk::SingleInstanceLock first, second;
    ASSERT_EQ(first.acquire("wenlora-demo"), Result::Acquired) << first.errorString().toStdString();
    EXPECT_EQ(first.acquire("wenlora-demo"), Result::Acquired) << "asking again keeps the claim";
    EXPECT_EQ(second.acquire("wenlora-demo"), Result::HeldElsewhere);
    EXPECT_EQ(second.acquire("wenlora-other"), Result::Acquired) << "names are independent";
    first.release();
    EXPECT_EQ(second.acquire("wenlora-demo"), Result::Acquired);
}

TEST(SingleInstance, ApplicationAnswersForItsProcess) {
    wtk::Application* app = wtk::Application::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->setSingleInstance("wenlora-app-check"));
    EXPECT_TRUE(app->setSingleInstance("wenlora-app-check")) << "the holder asking again";
    wtk::SingleInstanceLock other;
    // The claim belongs to a lock object, not to the process: another object is refused even
    // beside the holder.
    EXPECT_EQ(other.acquire("wenlora-app-check"), Result::HeldElsewhere);
}

TEST(SingleInstance, ProcessHoldingTheNameBlocksAndAKilledOneDoesNot) {
    QProcess holder;
    holder.start(WTK_INSTANCE_HOLDER, {"wenlora-crashy"});
    // The helper prints only after trying for the lock, so once "held" is read the claim is in
    // place and the next check cannot run too early.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");

    wtk::SingleInstanceLock lock;
    EXPECT_EQ(lock.acquire("wenlora-crashy"), Result::HeldElsewhere);

    // A killed holder leaves its lock file behind; it must not count.
    holder.kill();
    // Without this wait the killed process might still hold the name when it is asked for again.
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(wtk::SingleInstanceLock::lockFilePath("wenlora-crashy")));
    EXPECT_EQ(lock.acquire("wenlora-crashy"), Result::Acquired);

    QProcess second;
    second.start(WTK_INSTANCE_HOLDER, {"wenlora-crashy"});
    // A refused helper exits by itself with code 1, so this ends without a kill.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "refused");
    EXPECT_EQ(second.exitCode(), 1);
}

TEST(SingleInstance, LockFileFolderAndName) {
    TempHome home;
    const std::string runtime = home.home() + "/run";
    {
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(wtk::SingleInstanceLock::lockFilePath("wenlora-setting").toStdString(),
                  home.home() + "/.cache/wenlora/wenlora-setting.lock");
        // The slash and the space turn into underscores, and another goes in front of the leading
        // dot.
        EXPECT_EQ(wtk::SingleInstanceLock::lockFilePath("../x y").toStdString(),
                  home.home() + "/.cache/wenlora/_.._x_y.lock")
            << "a name never leaves the folder";
    }
    {
        // A runtime folder that is named but missing falls back to the cache folder, so this has
        // to run before makeDirs() below creates it.
        ScopedEnv notAFolder("XDG_RUNTIME_DIR", runtime);  // does not exist
        EXPECT_EQ(wtk::SingleInstanceLock::lockFilePath("a").toStdString(),
                  home.home() + "/.cache/wenlora/a.lock");
    }
    ASSERT_TRUE(wenlora::testing::makeDirs(runtime));
    ScopedEnv ours("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(wtk::SingleInstanceLock::lockFilePath("a").toStdString(), runtime + "/wenlora/a.lock");
    wtk::SingleInstanceLock lock;
    EXPECT_EQ(lock.acquire("a"), Result::Acquired);
}

TEST(SingleInstance, NoFolderForTheLockIsReportedNotRefused) {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    // A folder below a regular file can never be made.
    wenlora::testing::TempDir dir;
    wenlora::testing::writeFile(dir.file("file"), "x");
    // With no runtime folder and a home that is a regular file, both places for the lock are ruled
    // out. The result must differ from HeldElsewhere, or a broken setup would look like a second
    // instance.
    ScopedEnv badHome("HOME", dir.file("file"));
    wtk::SingleInstanceLock lock;
    EXPECT_EQ(lock.acquire("x"), Result::Unavailable);
    EXPECT_FALSE(lock.errorString().isEmpty());
}

}  // namespace
