// Registration, sign-in, lockout, recovery and the verification codes they
// depend on, driven through NubiApi as the settings program calls it.
#include <gtest/gtest.h>

#include "clock.h"
#include "service_fixture.h"

namespace nubitest {
namespace {

// Both numbers have eleven digits and are accepted; the tests derive refused ones by changing the
// leading digits or dropping the last.
const std::string kPhone = "13800138000";
const std::string kOtherPhone = "13900139000";
const std::string kPassword = "abc123xyz";

class AccountTest : public ServiceTest {};

TEST_F(AccountTest, RegistersWithTheCodeFromTheOutboxAndSignsIn) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
    const std::string outbox = wenlora::testing::readFile(servicePath("outbox.txt"));
    // The mask keeps the first three and last four digits, so 13800138000 appears as 138****8000
    // and the full number must not be found anywhere in the outbox.
    EXPECT_NE(std::string::npos, outbox.find("138****8000"));
    EXPECT_EQ(std::string::npos, outbox.find(kPhone));
    ASSERT_EQ(0, NubiApi::verifyCode(latestCode(), errmsg));
    ASSERT_EQ(0, NubiApi::accountRegister(kPhone, kPassword, errmsg));
    EXPECT_EQ("", errmsg);

    EXPECT_EQ("", NubiConfig::getNickname());  // registering does not sign in
    ASSERT_EQ(0, NubiApi::accountLogin(kPhone, kPassword, errmsg));
    EXPECT_EQ("138****8000", NubiConfig::getNickname());
    EXPECT_FALSE(NubiConfig::getUid().empty());

    EXPECT_EQ(0, NubiApi::accountLogout(errmsg));
    EXPECT_EQ("", NubiConfig::getNickname());
    // The second logout finds nobody signed in and says so with 100020 instead of succeeding
    // again.
    EXPECT_EQ(100020, NubiApi::accountLogout(errmsg));
}

TEST_F(AccountTest, LoginFailuresHaveTheirOwnCodesAndTexts) {
    registerAccount(kPhone, kPassword);
    // A wrong password and an unregistered number have separate codes. The last three rows share
    // 100006: the first has eleven digits but starts with 128, the next has only ten digits, and
    // the last is empty.
    struct Case {
        std::string phone, password;
        int code;
    } cases[] = {
        {kPhone, "wrong999", 100001},
        {kOtherPhone, kPassword, 100005},
        {"12800138000", kPassword, 100006},
        {"1380013800", kPassword, 100006},
        {"", kPassword, 100006},
    };
    for (const Case& c : cases) {
        std::string errmsg;
        EXPECT_EQ(c.code, NubiApi::accountLogin(c.phone, c.password, errmsg)) << c.phone;
        EXPECT_FALSE(errmsg.empty());
        // Searching for an empty string matches at position 0, so the check would fail for the row
        // without a number.
        if (!c.phone.empty()) {
            EXPECT_EQ(std::string::npos, errmsg.find(c.phone)) << "no number in a message";
        }
        EXPECT_EQ("", NubiConfig::getNickname());
    }
}

TEST_F(AccountTest, RepeatedWrongPasswordsLockTheNumberForAWhile) {
    registerAccount(kPhone, kPassword);
    std::string errmsg;
    // Four wrong passwords are answered as plain failures. The fifth sets the lock and already
    // reports it, with 100016 in place of 100001.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(100001, NubiApi::accountLogin(kPhone, "wrong999", errmsg));
    EXPECT_EQ(100016, NubiApi::accountLogin(kPhone, "wrong999", errmsg));
    EXPECT_EQ(100016, NubiApi::accountLogin(kPhone, kPassword, errmsg)) << "locked even with the right password";

    // The service's clock is moved instead of waiting. Exactly 900 seconds are enough to end the
    // lock.
    nubi::testing::advanceClock(15 * 60);
    EXPECT_EQ(0, NubiApi::accountLogin(kPhone, kPassword, errmsg));
}

TEST_F(AccountTest, SuccessfulLoginResetsTheFailureCount) {
    registerAccount(kPhone, kPassword);
    std::string errmsg;
    // Two rounds make eight wrong passwords, but never five in a row. If the good login did not
    // reset the count, the first wrong one of the second round would be the fifth and answer
    // 100016.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(100001, NubiApi::accountLogin(kPhone, "wrong999", errmsg));
        EXPECT_EQ(0, NubiApi::accountLogin(kPhone, kPassword, errmsg));
    }
}

TEST_F(AccountTest, RecoveryChangesThePasswordAndLiftsALock) {
    registerAccount(kPhone, kPassword);
    std::string errmsg;
    // The answers are not checked here; the assertion that follows proves that the lock is in
    // place before recovery starts.
    for (int i = 0; i < 5; ++i) NubiApi::accountLogin(kPhone, "wrong999", errmsg);
    ASSERT_EQ(100016, NubiApi::accountLogin(kPhone, kPassword, errmsg));

    nubi::testing::advanceClock(61);  // a registration code went to this number just now
    verifyNumber(1, kPhone);
    ASSERT_EQ(0, NubiApi::modifyPassword(kPhone, "newPass42", errmsg)) << errmsg;
    // The clock has moved only about a minute, far less than the lock lasts. Getting 100001 for
    // the old password, not 100016, shows that the password change lifted the lock.
    EXPECT_EQ(100001, NubiApi::accountLogin(kPhone, kPassword, errmsg));
    EXPECT_EQ(0, NubiApi::accountLogin(kPhone, "newPass42", errmsg));
}

TEST_F(AccountTest, SendVerifyChecksTheNumberForTheFlow) {
    registerAccount(kPhone, kPassword);
    nubi::testing::advanceClock(61);
    std::string errmsg;
    // Registration refuses a number that has an account, and recovery refuses one that has none.
    // The last two calls fail earlier: on the form of the number, and on flow 2, which is tested
    // even before the number.
    EXPECT_EQ(100002, NubiApi::sendVerify(0, kPhone, errmsg));
    EXPECT_EQ(6, NubiApi::sendVerify(1, kOtherPhone, errmsg));
    EXPECT_EQ(100006, NubiApi::sendVerify(0, "23800138000", errmsg));
    EXPECT_EQ(100007, NubiApi::sendVerify(2, kOtherPhone, errmsg));
}

TEST_F(AccountTest, OneCodePerNumberAndMinute) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
    const std::string first = latestCode();
    EXPECT_EQ(100014, NubiApi::sendVerify(0, kPhone, errmsg));
    EXPECT_EQ(first, latestCode()) << "no new code is sent";
    EXPECT_EQ(0, NubiApi::sendVerify(0, kOtherPhone, errmsg)) << "other numbers are not held up";
    // The limit is inclusive: a full 60 seconds after the first code the next one goes out.
    nubi::testing::advanceClock(60);
    EXPECT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
}

TEST_F(AccountTest, ACodeIsAcceptedOnce) {
    const std::string code = verifyNumber(0, kPhone);
    std::string errmsg;
    // The record is now in state "verified", so even the right code answers "used up".
    EXPECT_EQ(100012, NubiApi::verifyCode(code, errmsg));
    ASSERT_EQ(0, NubiApi::accountRegister(kPhone, kPassword, errmsg));
    // The number is found to be registered before the missing verification matters, hence 100002
    // and not 100013.
    EXPECT_EQ(100002, NubiApi::accountRegister(kPhone, kPassword, errmsg));
    // Registration removed the record, so the pending key kept in the client state leads to
    // nothing.
    EXPECT_EQ(100013, NubiApi::verifyCode(code, errmsg)) << "the verification is used up by the registration";
}

TEST_F(AccountTest, ACodeExpiresAfterTenMinutes) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
    const std::string code = latestCode();
    // Lands exactly on the expiry, which already counts as expired; one second less would still be
    // accepted.
    nubi::testing::advanceClock(10 * 60);
    EXPECT_EQ(100011, NubiApi::verifyCode(code, errmsg));
    EXPECT_EQ(100013, NubiApi::accountRegister(kPhone, kPassword, errmsg));
}

TEST_F(AccountTest, AVerificationMustBeUsedWithinTheCodesLifetime) {
    verifyNumber(0, kPhone);
    // Passing the check does not extend the lifetime: the ten minutes run from sending, for
    // verifying and registering together.
    nubi::testing::advanceClock(10 * 60);
    std::string errmsg;
    EXPECT_EQ(100013, NubiApi::accountRegister(kPhone, kPassword, errmsg));
}

TEST_F(AccountTest, OnlyTheLatestCodeCountsAndOnlyForItsNumber) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
    const std::string codeA = latestCode();
    ASSERT_EQ(0, NubiApi::sendVerify(0, kOtherPhone, errmsg));
    const std::string codeB = latestCode();
    // Both codes are random and can be equal, about once in a million runs. In that case codeA
    // would be right and use up the record that codeB needs.
    if (codeA != codeB) {
        EXPECT_EQ(100010, NubiApi::verifyCode(codeA, errmsg));
    }
    // The wrong guess above was charged to the second number's record, the only one pending, which
    // still has four of its five tries.
    ASSERT_EQ(0, NubiApi::verifyCode(codeB, errmsg));
    EXPECT_EQ(100013, NubiApi::accountRegister(kPhone, kPassword, errmsg)) << "verified was the other number";
    EXPECT_EQ(0, NubiApi::accountRegister(kOtherPhone, kPassword, errmsg));
}

TEST_F(AccountTest, FiveWrongTriesUseACodeUp) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::sendVerify(0, kPhone, errmsg));
    const std::string code = latestCode();
    // Picks a guess that differs from the real code, whatever that turns out to be.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // Three malformed guesses and two well-formed wrong ones add up to the five tries, which shows
    // that malformed input is charged too. After that the right code no longer helps.
    for (const char* guess : {"", "12345", "abcdef"}) EXPECT_EQ(100010, NubiApi::verifyCode(guess, errmsg));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(100010, NubiApi::verifyCode(wrong, errmsg));
    EXPECT_EQ(100012, NubiApi::verifyCode(code, errmsg));
}

TEST_F(AccountTest, RegistrationAndPasswordChangeNeedTheirOwnVerification) {
    std::string errmsg;
    EXPECT_EQ(100013, NubiApi::accountRegister(kPhone, kPassword, errmsg)) << "nothing verified";
    EXPECT_EQ(100013, NubiApi::verifyCode("123456", errmsg)) << "no code requested";

    // The two refusals above must leave nothing behind that gets in the way of a normal
    // registration.
    registerAccount(kPhone, kPassword);
    EXPECT_EQ(100013, NubiApi::modifyPassword(kPhone, "newPass42", errmsg)) << "registration code is used up";
    verifyNumber(0, kOtherPhone);
    EXPECT_EQ(100013, NubiApi::modifyPassword(kOtherPhone, "newPass42", errmsg))
        << "a registration code cannot change a password";
    // The same call that was refused for want of a verification succeeds once a code for flow 1
    // has been verified.
    verifyNumber(1, kPhone);
    EXPECT_EQ(0, NubiApi::modifyPassword(kPhone, "newPass42", errmsg));
}

TEST_F(AccountTest, NewPasswordsFollowTheRule) {
    // One verification serves the whole test, as a refused password must not use it up.
    verifyNumber(0, kPhone);
    std::string errmsg;
    // In turn: digits only, letters only, four characters, an underscore, and 31 characters. The
    // accepted password below mixes letters and digits in six characters.
    for (const char* password : {"123456", "abcdef", "ab12", "abc_123", "abcdefghij1234567890abcdefghij1"}) {
        EXPECT_EQ(100008, NubiApi::accountRegister(kPhone, password, errmsg)) << password;
    }
    EXPECT_EQ(0, NubiApi::accountRegister(kPhone, "ab12cd", errmsg)) << "the verification survives refused tries";
}

TEST_F(AccountTest, DeletingTheAccountSignsOutAndForgetsIt) {
    registerAccount(kPhone, kPassword);
    signIn(kPhone, kPassword);
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::deleteAccount(errmsg));
    EXPECT_EQ("", NubiConfig::getNickname());
    // The number is treated like one that never registered, with 100005 and not a wrong password.
    EXPECT_EQ(100005, NubiApi::accountLogin(kPhone, kPassword, errmsg));
    // Deleting also ended the session, so a second call finds nobody signed in.
    EXPECT_EQ(100020, NubiApi::deleteAccount(errmsg));
    nubi::testing::advanceClock(61);
    verifyNumber(0, kPhone);
    EXPECT_EQ(0, NubiApi::accountRegister(kPhone, kPassword, errmsg)) << "the number can register again";
}

}  // namespace
}  // namespace nubitest
