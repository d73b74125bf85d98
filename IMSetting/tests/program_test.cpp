// wenlora-setting as the desktop starts it: one copy per user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "temp_home.h"
#include "wtk/single_instance.h"

namespace {

using wenlora::testing::TempHome;

// Sends the home, configuration and runtime folders into the temporary home, so neither the user's
// settings nor a running copy's claim is touched. The offscreen platform needs no display. The
// "run" folder is not created here: each test makes it first, with mode 0700, as a runtime folder
// must belong to its owner alone.
QProcessEnvironment programEnvironment(const TempHome& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.home()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.home() + "/.config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.home() + "/run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("WENLORA_SERVICE_DIR");
    return env;
}

// A failed ASSERT returns from this helper but not from the test. The program is then not running,
// so waitForWindow() gives false and stops the test there.
void start(QProcess& program, const TempHome& home, const QStringList& arguments = {}) {
    program.setProcessEnvironment(programEnvironment(home));
    program.start(WENLORA_SETTING_PROGRAM, arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
}

// Waits until the program has built its window (it holds the single-instance
// claim by then) or has ended; the window's settings store logs its file.
bool waitForWindow(QProcess& program, QByteArray& log) {
    while (program.state() == QProcess::Running && !log.contains("AppConfiguration | settings file:")) {
        program.waitForReadyRead(1000);
        // Added to the log, not replacing it, so the marker is found even when it arrives in two
        // reads.
        log += program.readAllStandardError();
    }
    return program.state() == QProcess::Running;
}

TEST(SettingProgram, SecondCopyOfTheSameUserSaysSoAndEnds) {
    TempHome home;
    ASSERT_EQ(::mkdir((home.home() + "/run").c_str(), 0700), 0);

    QProcess first;
    start(first, home);
    QByteArray firstLog;
    // The second copy may start just now, when the claim is held. Started earlier, it could win
    // the claim itself.
    ASSERT_TRUE(waitForWindow(first, firstLog)) << firstLog.toStdString();

    QProcess second;
    start(second, home, {"login"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("wenlora-setting is already running!"));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(10000);
}

TEST(SettingProgram, ACopyOfAnotherUserDoesNotCount) {
    TempHome home;
    ASSERT_EQ(::mkdir((home.home() + "/run").c_str(), 0700), 0);
    // Another user's copy holds the claim in that user's runtime folder.
    wenlora::testing::TempDir otherRuntime;
    // Set before acquire(), which then claims in this other folder. The child does not inherit it,
    // because programEnvironment() puts the temporary home's own "run" folder in its place.
    wenlora::testing::ScopedEnv runtime("XDG_RUNTIME_DIR", otherRuntime.path());
    wtk::SingleInstanceLock other;
    ASSERT_EQ(other.acquire("wenlora-setting"), wtk::SingleInstanceLock::Result::Acquired);

    QProcess ours;
    start(ours, home);
    QByteArray log;
    EXPECT_TRUE(waitForWindow(ours, log)) << log.toStdString();
    ours.kill();
    ours.waitForFinished(10000);
}

}  // namespace
