/*
 * Checks which SMTP account the settings table yields, and which host names count as this machine.
 * The fixture tests start from a new data folder, write settings through the store and read them
 * back as an account, so no values carry over between them. The loopback cases are plain string
 * checks and need no store.
 */
#include "mail/MailAccount.h"

#include "mail/MailTexts.h"
#include "mail/SmtpSecurity.h"
#include "store/DataFolder.h"
#include "store/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::mail {
namespace {

class MailAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        result_ = store::OpenDataFolder(dir_.Path());
        // A fatal failure here keeps the test body from running, so Cominfo() is not called
        // without a store.
        ASSERT_EQ(result_.status, store::OpenStatus::Created) << result_.detail;
    }
    store::Database& Cominfo() { return result_.store->Cominfo(); }

    // Declared before result_, so the store is destroyed first, while the folder object still
    // exists.
    test::TempDir dir_;
    store::OpenResult result_;
};

TEST_F(MailAccountTest, AFreshFolderHasNoBuiltInAccountToConnectTo) {
    const TMailAccount account = ActiveMailAccount(Cominfo());
    EXPECT_FALSE(account.ownAccount);
    EXPECT_EQ(account.host, "");
    EXPECT_EQ(AccountProblem(account), texts::BuiltInNotConfigured());
}

TEST_F(MailAccountTest, TheModeDecidesWhichAccountAndSenderAreUsed) {
    store::WriteSetting(Cominfo(), kBuiltInHostKey, "smtp.maker.test");
    store::WriteSetting(Cominfo(), kBuiltInUserKey, "login@maker.test");
    store::WriteSetting(Cominfo(), kBuiltInPassKey, "maker-secret");
    store::WriteSetting(Cominfo(), kBuiltInFromKey, "service@maker.test");
    // Saved with the own-account flag off: the values are stored, yet the built-in account must
    // stay the active one.
    ASSERT_TRUE(
        WriteAccountSettings(Cominfo(), {false, "me@own.test", "smtp.own.test", 465, true}));

    TMailAccount account = ActiveMailAccount(Cominfo());
    EXPECT_EQ(account.host, "smtp.maker.test");
    EXPECT_EQ(account.user, "login@maker.test");
    EXPECT_EQ(account.password, "maker-secret");
    EXPECT_EQ(SenderAddress(Cominfo()), "service@maker.test");
    EXPECT_FALSE(NeedsOwnPassword(account));
    EXPECT_FALSE(AccountProblem(account));

    // Same values with only the flag changed, so the mode alone explains the new result. Port 465
    // differs from the fallback 25, which shows that it was really read.
    ASSERT_TRUE(WriteAccountSettings(Cominfo(), {true, "me@own.test", "smtp.own.test", 465, true}));
    account = ActiveMailAccount(Cominfo());
    EXPECT_EQ(account.host, "smtp.own.test");
    EXPECT_EQ(account.port, 465);
    EXPECT_EQ(account.sender, "me@own.test");
    EXPECT_EQ(account.password, "");
    EXPECT_TRUE(account.allowPlain);
    EXPECT_TRUE(NeedsOwnPassword(account));
    EXPECT_EQ(ReadAccountSettings(Cominfo()).user, "me@own.test");
    // The own account's password has no place in the settings table.
    EXPECT_TRUE(Cominfo()
                    .Query("SELECT * FROM XTCS WHERE ZFCS LIKE '%secret%' AND CSMC <> ?",
                           {std::string(kBuiltInPassKey)})
                    .empty());
}

TEST_F(MailAccountTest, APortOutsideTheRangeFallsBackToTwentyFive) {
    // 0 and 70000 lie on either side of the valid ports 1 to 65535; the other two are not numbers.
    for (const char* stored : {"0", "70000", "abc", ""}) {
        store::WriteSetting(Cominfo(), kMailPortKey, stored);
        EXPECT_EQ(ReadAccountSettings(Cominfo()).port, 25) << stored;
    }
}

TEST(SmtpSecurityTest, OnlyThisMachineCountsAsLoopback) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1"}) {
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    }
    for (const char* host : {"127.0.0.1.example.com", "128.0.0.1", "localhost.example.com",
                             "10.0.0.1", "smtp.qq.com", ""}) {
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
    }
}

} // namespace
} // namespace corvane::mail
