// Backup and restore of userdict.bin, usercustom.bin and inputmethod.ini for
// the signed-in account.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "service_fixture.h"

namespace nubitest {
namespace {

using wenlora::testing::fileExists;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

// The order carries no meaning for the tests; a request for all three kinds is how they exercise
// partial backups.
const std::vector<ZuAccountResourceType> kAllTypes = {ZU_ACCOUNT_RES_USERDICT, ZU_ACCOUNT_RES_USERCUSTOM,
                                                      ZU_ACCOUNT_RES_IMECONFIG};

class BackupTest : public ServiceTest {
protected:
    // Backups need a signed-in account, so each test starts with one. The config folder is made
    // here because writeUserFiles puts its files straight into it.
    void SetUp() override {
        wenlora::testing::makeDirs(home_.home() + "/.config/wenlora");
        registerAccount("13800138000", "abc123xyz");
        signIn("13800138000", "abc123xyz");
    }

    void writeUserFiles(const std::string& tag) {
        // The explicit length of 5 keeps the zero byte; built from the literal alone, the string
        // would end before it. Together with the bytes FF FE below, it shows that files travel as
        // raw bytes and not as text.
        writeFile(userFile("userdict.bin"), std::string("dict\0", 5) + tag);
        writeFile(userFile("usercustom.bin"), "\xFF\xFE" + tag);
        writeFile(userFile("inputmethod.ini"), "[common]\ninput_mode=" + tag + "\n");
    }

    int upload(std::vector<ZuAccountResourceType> types) {
        std::string errmsg;
        return NubiApi::uploadUserdata(types, errmsg);
    }
    int download(std::vector<ZuAccountResourceType> types) {
        std::string errmsg;
        return NubiApi::downloadUserdata(types, errmsg);
    }
};

TEST_F(BackupTest, RestoreBringsBackWhatWasBackedUp) {
    writeUserFiles("1");
    // One upload per kind, then a single restore of all: a later upload must add to the backup and
    // not replace the kinds stored before it.
    for (ZuAccountResourceType type : kAllTypes) ASSERT_EQ(0, upload({type})) << type;
    writeUserFiles("2");

    ASSERT_EQ(0, download(kAllTypes));
    EXPECT_EQ(std::string("dict\0", 5) + "1", readFile(userFile("userdict.bin")));
    // The literal is split because a hex escape takes in every hex digit after it, so "\xFE1"
    // would be read as one escape.
    EXPECT_EQ("\xFF\xFE" "1", readFile(userFile("usercustom.bin")));
    EXPECT_EQ("[common]\ninput_mode=1\n", readFile(userFile("inputmethod.ini")));
}

TEST_F(BackupTest, RestoreIntoAnEmptyConfigFolder) {
    writeUserFiles("1");
    ASSERT_EQ(0, upload(kAllTypes));
    std::error_code ec;
    // Removes the folder itself and not just the files, so the restore has to create it again.
    std::filesystem::remove_all(home_.home() + "/.config/wenlora", ec);

    ASSERT_EQ(0, download({ZU_ACCOUNT_RES_USERCUSTOM}));
    EXPECT_EQ("\xFF\xFE" "1", readFile(userFile("usercustom.bin")));
    // Only the requested kind comes back, although the backup holds all three.
    EXPECT_FALSE(fileExists(userFile("userdict.bin")));
}

TEST_F(BackupTest, KindsWithoutAFileAreSkippedInBothDirections) {
    // A user without custom phrases backs up everything: the other kinds go.
    writeUserFiles("1");
    std::remove(userFile("usercustom.bin").c_str());
    ASSERT_EQ(0, upload(kAllTypes));

    // Restoring everything brings back what the backup has and leaves the
    // custom phrases written since alone.
    writeUserFiles("2");
    ASSERT_EQ(0, download(kAllTypes));
    EXPECT_EQ(std::string("dict\0", 5) + "1", readFile(userFile("userdict.bin")));
    EXPECT_EQ("\xFF\xFE" "2", readFile(userFile("usercustom.bin")));
    EXPECT_EQ("[common]\ninput_mode=1\n", readFile(userFile("inputmethod.ini")));

    // A later backup without the local file keeps the earlier backup.
    ASSERT_EQ(0, upload({ZU_ACCOUNT_RES_USERCUSTOM}));
    std::remove(userFile("usercustom.bin").c_str());
    // Skipping the missing file must not delete its stored copy; the "2" uploaded on its own just
    // before is expected back.
    ASSERT_EQ(0, upload(kAllTypes));
    ASSERT_EQ(0, download({ZU_ACCOUNT_RES_USERCUSTOM}));
    EXPECT_EQ("\xFF\xFE" "2", readFile(userFile("usercustom.bin")));
}

TEST_F(BackupTest, BackupOfAMissingLocalFileIsRefused) {
    // A missing file is skipped only when another requested kind can be backed up. With nothing to
    // back up the call fails with 100022, and with nothing to restore it fails with 100021.
    EXPECT_EQ(100022, upload({ZU_ACCOUNT_RES_USERDICT}));
    EXPECT_EQ(100021, download({ZU_ACCOUNT_RES_USERDICT}));
    std::string errmsg;
    EXPECT_EQ(100021, NubiApi::downloadUserdata(kAllTypes, errmsg));
    EXPECT_FALSE(errmsg.empty());
}

TEST_F(BackupTest, UnknownTypesAreRefusedBeforeAnythingHappens) {
    writeUserFiles("1");
    // The valid kind comes first on purpose: a service that stored kinds while still checking them
    // would leave a backup of userdict.bin for the next line to find.
    EXPECT_EQ(100007, upload({ZU_ACCOUNT_RES_USERDICT, static_cast<ZuAccountResourceType>(3)}));
    EXPECT_EQ(100021, download({ZU_ACCOUNT_RES_USERDICT})) << "the valid type was not backed up either";
}

TEST_F(BackupTest, BackupsBelongToTheSignedInAccount) {
    writeUserFiles("mine");
    ASSERT_EQ(0, upload(kAllTypes));
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::accountLogout(errmsg));
    EXPECT_EQ(100020, upload(kAllTypes));
    EXPECT_EQ(100020, download(kAllTypes));

    registerAccount("13900139000", "xyz789abc");
    signIn("13900139000", "xyz789abc");
    // The answer is 100021, "no backup", and not 100020, as this account is signed in and simply
    // has nothing stored.
    EXPECT_EQ(100021, download(kAllTypes)) << "another account sees no backup";
}

}  // namespace
}  // namespace nubitest
