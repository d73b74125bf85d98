// The user's own files survive every way a login or logout can go.
#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <string>

#include "temp_home.h"
#include "user_file_swap.h"

using user_file_swap::State;
using wenlora::testing::TempHome;

namespace {

// name -> content of the files in ~/.config/wenlora that the swap touches;
// a missing name is a missing file.
using Files = std::map<std::string, std::string>;

// present() looks at these six names alone. The state file is not among them, so a leftover one
// would not show in a comparison; tests check it through currentState().
const char* const kNames[] = {"usercustom.bin",     "userdict.bin",     "inputmethod.ini",
                              "usercustom.bin.bak", "userdict.bin.bak", "inputmethod.ini.bak"};

class Swap : public ::testing::Test {
protected:
    std::string path(const std::string& name) { return home.home() + "/.config/wenlora/" + name; }
    // Adds or replaces the given files and leaves all others, so several calls build up one
    // situation.
    void put(const Files& files) {
        ASSERT_TRUE(wenlora::testing::makeDirs(home.home() + "/.config/wenlora"));
        for (const auto& f : files) ASSERT_TRUE(wenlora::testing::writeFile(path(f.first), f.second));
    }
    // A missing file gets no entry, so comparing two maps finds a file too many as well as one
    // that is lost or changed.
    Files present() {
        Files files;
        for (const char* name : kNames) {
            if (wenlora::testing::fileExists(path(name))) files[name] = wenlora::testing::readFile(path(name));
        }
        return files;
    }
    // What the service writes at login.
    void download(const std::string& account) {
        put({{"usercustom.bin", account + " phrases"}, {"userdict.bin", account + " words"},
             {"inputmethod.ini", account + " settings"}});
    }
    TempHome home;
};

const Files kOwn = {{"usercustom.bin", "my phrases"}, {"userdict.bin", "my words"}, {"inputmethod.ini", "my settings"}};
// The same contents under the ".bak" names: what must be on disk after a login has moved the files
// and before the download.
const Files kOwnAside = {
    {"usercustom.bin.bak", "my phrases"}, {"userdict.bin.bak", "my words"}, {"inputmethod.ini.bak", "my settings"}};

// `a` with the files of `b` added or replaced.
Files merged(Files a, const Files& b) {
    // "a" is a copy, so the constant passed in stays as it was. A name found in both takes its
    // content from "b".
    for (const auto& f : b) a[f.first] = f.second;
    return a;
}

TEST_F(Swap, LoginMovesTheUsersFilesAsideAndLogoutBringsThemBack) {
    put(kOwn);
    // With no login recorded, this ".bak" is nobody's current backup. The move may replace it, and
    // "my words" must end up there.
    put({{"userdict.bin.bak", "left over from elsewhere"}});
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    EXPECT_EQ(present(), kOwnAside);
    EXPECT_EQ(user_file_swap::currentState(), State::Swapped);

    download("A");
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), kOwn);
    EXPECT_EQ(user_file_swap::currentState(), State::None);
}

TEST_F(Swap, FilesTheUserNeverHadAreGoneAfterLogout) {
    put({{"usercustom.bin", "my phrases"}});
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    download("A");
    // The account's words and settings have no ".bak" to replace them. As the login was completed,
    // they are the account's files and are deleted.
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), Files({{"usercustom.bin", "my phrases"}}));
}

TEST_F(Swap, AFailedDownloadLeavesTheUsersFilesAsideUntilLogout) {
    put(kOwn);
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());  // then the download fails: nothing written
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), kOwn);
}

TEST_F(Swap, ASecondLoginNeverOverwritesTheUsersBackups) {
    put(kOwn);
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    download("A");
    // The live files are now account A's. Renaming them as in a first login would overwrite the
    // user's backups, so they are dropped instead.
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    EXPECT_EQ(present(), kOwnAside) << "account A's copies go, the user's stay aside";
    download("B");
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), kOwn);
}

TEST_F(Swap, ACrashWhileMovingAsideIsFinishedByTheNextLoginOrLogout) {
    // Killed after the first rename.
    put({{"usercustom.bin.bak", "my phrases"}, {"userdict.bin", "my words"}, {"inputmethod.ini", "my settings"},
         {"account-swap.state", "swapping\n"}});
    // The state says the move was cut short, so a live file without a ".bak" is still the user's
    // own and stays. After a completed move the same file would be deleted.
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), kOwn) << "a logout keeps the files that were never moved";

    // The logout above left all three live files in place. Adding the ".bak" and the state, then
    // removing the live "usercustom.bin", rebuilds the moment after the first rename.
    put({{"usercustom.bin.bak", "my phrases"}, {"account-swap.state", "swapping\n"}});
    ::remove(path("usercustom.bin").c_str());
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    EXPECT_EQ(present(), kOwnAside) << "a new login moves the rest";
}

TEST_F(Swap, ACrashWhileRestoringIsFinishedByTheNextLogoutOrLogin) {
    // Killed after the first ".bak" came back.
    const Files midway = {{"usercustom.bin", "my phrases"},         {"userdict.bin", "A words"},
                          {"userdict.bin.bak", "my words"},         {"inputmethod.ini", "A settings"},
                          {"inputmethod.ini.bak", "my settings"},   {"account-swap.state", "restoring\n"}};
    put(midway);
    // "usercustom.bin" has no ".bak" because it is already back, so it must stay. The other two
    // are account A's and give way to their backups.
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), kOwn);

    put(midway);
    // The interrupted logout has to be completed first. Otherwise "A words" could be taken for the
    // user's file and moved over "my words".
    ASSERT_TRUE(user_file_swap::moveUserFilesAside());
    EXPECT_EQ(present(), kOwnAside);
}

TEST_F(Swap, AFailedMoveUndoesItselfAndKeepsEverything) {
    put(kOwn);
    // A non-empty folder in the way of the second ".bak": that rename fails.
    ASSERT_TRUE(wenlora::testing::makeDirs(path("userdict.bin.bak/x")));
    QString error;
    EXPECT_FALSE(user_file_swap::moveUserFilesAside(&error));
    EXPECT_FALSE(error.isEmpty());
    // The first rename had already succeeded, so "usercustom.bin" is back only if the failed move
    // undid it. The files are read one by one because the blocking folder is still there.
    for (const auto& f : kOwn) EXPECT_EQ(wenlora::testing::readFile(path(f.first)), f.second) << f.first;
    EXPECT_FALSE(wenlora::testing::fileExists(path("usercustom.bin.bak")));
    EXPECT_EQ(user_file_swap::currentState(), State::None);
}

TEST_F(Swap, LogoutWithoutARecordedLoginDeletesNothingItCannotPutBack) {
    // No state file means no recorded login. Files without a ".bak" are kept, while "older words"
    // takes the place of "my words" because its ".bak" is put back.
    put(merged(kOwn, {{"userdict.bin.bak", "older words"}}));
    ASSERT_TRUE(user_file_swap::restoreUserFiles());
    EXPECT_EQ(present(), merged(kOwn, {{"userdict.bin", "older words"}}));
}

}  // namespace
