/*
 * Sends Qt messages through the registered appenders and reads the log file back from a temporary
 * home. Lines must carry their level in brackets, and messages sent after unregistering must be
 * missing.
 */
#include "wtk/log_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDebug>

#include "temp_home.h"

namespace {

TEST(LogManager, QtMessagesReachTheUsersPrivateLogFile) {
    wenlora::testing::TempHome home;
    // Set before the appenders are registered, because the log file is named after the
    // application.
    QCoreApplication::setApplicationName("wenlora-log-demo");
    wtk::LogManager::registerConsoleAppender();
    wtk::LogManager::registerFileAppender();
    const std::string path = home.home() + "/.cache/wenlora/wenlora-log-demo.log";
    EXPECT_EQ(wtk::LogManager::logFilePath().toStdString(), path);

    qDebug() << "wenlora-setting-wizard is already running!";
    qWarning("second line %d", 2);
    wtk::LogManager::unregisterAppenders();
    qDebug() << "not logged any more";

    const std::string text = wenlora::testing::readFile(path);
    EXPECT_NE(text.find("[Debug] wenlora-setting-wizard is already running!\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[Warning] second line 2\n"), std::string::npos);
    EXPECT_EQ(text.find("not logged"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 means only the owner may read or write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
