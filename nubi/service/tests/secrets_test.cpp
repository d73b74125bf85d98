// Nothing secret may reach the service folder: no password byte sequence, no
// full phone number, and no verification code outside the outbox. Folders
// are private to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "service_fixture.h"

namespace nubitest {
namespace {

// Takes the passwords, numbers and codes through registration, sign-in, backup and password change
// first, then searches every file these steps left behind.
TEST_F(ServiceTest, NoPasswordNumberOrCodeIsStored) {
    const std::string phone = "13800138000", otherPhone = "15912345678";
    const std::string firstPassword = "Sesame1Open", secondPassword = "Another2Key";
    std::vector<std::string> codes;

    wenlora::testing::makeDirs(home_.home() + "/.config/wenlora");
    wenlora::testing::writeFile(userFile("userdict.bin"), "words");
    // Codes are collected as they are issued, because latestCode() returns just the newest one.
    codes.push_back(verifyNumber(0, phone));
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::accountRegister(phone, firstPassword, errmsg));
    signIn(phone, firstPassword);
    // The second password is still wrong at this point, so this also covers what a refused sign-in
    // might write down.
    EXPECT_EQ(100001, NubiApi::accountLogin(phone, secondPassword, errmsg));
    ASSERT_EQ(0, NubiApi::uploadUserdata({ZU_ACCOUNT_RES_USERDICT}, errmsg));
    codes.push_back(verifyNumber(1, phone));
    ASSERT_EQ(0, NubiApi::modifyPassword(phone, secondPassword, errmsg));
    ASSERT_EQ(0, NubiApi::sendVerify(0, otherPhone, errmsg));
    codes.push_back(latestCode());  // pending, never verified
    NubiApi::StatLog("pinyinCount", 1);
    NubiApi::OpLog("op", "{\"k\":1}");
    NubiApi::uploadAllCacheLog();
    NubiConfig::setValue("date", NubiConfig::GetDayStr());

    const auto files = filesUnder(service_.path());
    // Guards against an empty pass: with no files the loop below would check nothing.
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        const std::string bytes = wenlora::testing::readFile(file);
        for (const std::string& secret : {firstPassword, secondPassword, phone, otherPhone}) {
            EXPECT_EQ(std::string::npos, bytes.find(secret)) << file;
        }
        // The outbox is where codes are delivered, so it is excused from the code search only;
        // passwords and full numbers were already looked for in it above.
        if (file == servicePath("outbox.txt")) continue;
        // For example, code 123456 is found in "code 123456." but not in 1712345600, where digits
        // stand on both sides.
        for (const std::string& code : codes) {
            // A code counts only as a number of its own, not inside a timestamp.
            EXPECT_FALSE(std::regex_search(bytes, std::regex("(^|[^0-9])" + code + "([^0-9]|$)"))) << file;
        }
    }
}

TEST_F(ServiceTest, FoldersAndFilesArePrivate) {
    // These calls put state, log and verification data in the folder, so that the checks below
    // have real files to look at.
    NubiConfig::setValue("date", "2024-01-01");
    NubiApi::StatLog("pinyinCount", 1);
    std::string errmsg;
    NubiApi::sendVerify(0, "13800138000", errmsg);

    struct stat st {};
    ASSERT_EQ(0, ::stat(service_.path().c_str(), &st));
    // The mask drops the file type bits. Equality demands the exact mode: a missing owner bit
    // fails as much as an extra one for group or others.
    EXPECT_EQ(0700u, st.st_mode & 0777);
    for (const char* folder : {"accounts", "verify", "backups", "catalogue", "logs"}) {
        ASSERT_EQ(0, ::stat(servicePath(folder).c_str(), &st)) << folder;
        EXPECT_EQ(0700u, st.st_mode & 0777) << folder;
    }
    for (const std::string& file : filesUnder(service_.path())) {
        ASSERT_EQ(0, ::stat(file.c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777) << file;
    }
}

}  // namespace
}  // namespace nubitest
