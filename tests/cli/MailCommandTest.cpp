/*
 * Sends mails with the mail command to a local SMTP server and checks what arrived, or why nothing
 * did. The tests first store the account with set, then run mail on the same data folder, feeding
 * the password as input where the command asks for it. Successful sends are checked on the
 * server's side, by envelope, subject, body and attachment; failures by exit code and error text,
 * where 1 means the mail could not be sent and 2 that the options were wrong.
 */
#include "cli/CliRun.h"
#include "mail/MailTemplate.h"
#include "store/DataFolder.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace corvane::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kLogin = "sender@corvane.test";
constexpr const char* kPassword = "s3cret-pass";

// The server accepts this one login and refuses one recipient, which lets a test fail at either
// step of the SMTP dialogue.
corvane::test::SmtpServerConfig Authenticating() {
    corvane::test::SmtpServerConfig config;
    config.auth = std::string(kLogin) + ":" + kPassword;
    config.refuse = {"nobody@corvane.test"};
    return config;
}

class MailCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No keyring for these tests, whatever the machine has.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus", 1);
        // UTF-8 with a bare line feed; the send test expects that line feed to arrive as CR LF.
        corvane::test::WriteFileBytes(dir_ / "body.txt", "您好：\n附件是报价单。");
    }

    // Selects the user's own account and points it at the local server. No password is stored, so
    // a mail that uses it has to bring one with --password-stdin.
    void UseOwnAccount(int port) {
        Set("yhSMailType", "1");
        Set("yhSMailHost", "127.0.0.1");
        Set("yhSMailPort", std::to_string(port));
        Set("yhSMailUser", kLogin);
    }
    // ASSERT_EQ needs a void function and leaves only this helper when it fails; the calling test
    // goes on.
    void Set(const std::string& key, const std::string& value) {
        ASSERT_EQ(RunCommandLine({"--data", Data(), "set", key, value}).exitCode, 0);
    }
    std::string Data() const { return (dir_ / "data").string(); }
    std::string Body() const { return (dir_ / "body.txt").string(); }
    CliRun Mail(std::vector<std::string> words, const std::string& input = "") {
        words.insert(words.begin(), {"--data", Data(), "mail"});
        return RunCommandLineWithInput(std::move(words), input);
    }

    corvane::test::TempDir dir_;
};

TEST_F(MailCommandTest, SendsTheMailOfTheCommandLine) {
    corvane::test::LocalSmtpServer server(Authenticating());
    UseOwnAccount(server.Port());
    corvane::test::WriteFileBytes(dir_ / "价格表.csv", "a,b\n1,2\n");

    const CliRun run =
        Mail({"--to", "buyer@corvane.test,boss@corvane.test", "--subject", "询价", "--body", Body(),
              "--attach", (dir_ / "价格表.csv").string(), "--password-stdin"},
             std::string(kPassword) + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Received counts from 1, so this is the first mail.
    const auto mail = server.Received(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "询价");
    EXPECT_EQ(mail->body, "您好：\r\n附件是报价单。");
    EXPECT_EQ(mail->attachmentName, "价格表.csv");
    EXPECT_EQ(mail->attachment, "a,b\n1,2\n");
    // The envelope lists the sender first, then one entry for each address of the comma-separated
    // --to, in the order given.
    EXPECT_EQ(mail->envelope,
              (std::vector<std::string>{kLogin, "buyer@corvane.test", "boss@corvane.test"}));
}

TEST_F(MailCommandTest, TheTemplateGoesToAStoredCompany) {
    corvane::test::LocalSmtpServer server(Authenticating());
    UseOwnAccount(server.Port());
    {
        // The inner block ends the life of the opened store before the mail command opens the same
        // data folder.
        auto opened = store::OpenDataFolder(Data());
        ASSERT_TRUE(opened.store) << opened.detail;
        store::Database& cominfo = opened.store->Cominfo();
        // Texts are stored as GBK. The blanks around the address are deliberate: the envelope
        // below must hold it trimmed.
        cominfo.Exec("INSERT INTO cominfo (id, name, lxr, email) VALUES (7, ?, ?, ?)",
                     {Utf8ToGbk("华星公司"), Utf8ToGbk("王经理"), " sales@corvane.test "});
        // COMPANY_NAME and LINKNAME are placeholders, filled from the name and lxr columns of the
        // company with id 7.
        mail::WriteMailTemplate(cominfo, {Utf8ToGbk("致COMPANY_NAME"), Utf8ToGbk("LINKNAME您好")});
    }
    const CliRun run =
        Mail({"--template", "--company", "7", "--password-stdin"}, std::string(kPassword) + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto mail = server.Received(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "致华星公司");
    EXPECT_EQ(mail->body, "王经理您好");
    EXPECT_EQ(mail->envelope, (std::vector<std::string>{kLogin, "sales@corvane.test"}));
}

TEST_F(MailCommandTest, AFailedSendSaysWhyAndExitsWithOne) {
    corvane::test::LocalSmtpServer server(Authenticating());
    UseOwnAccount(server.Port());
    corvane::test::WriteFileBytes(dir_ / "gbk.txt", Utf8ToGbk("正文"));
    struct Case {
        std::vector<std::string> words;
        std::string input;
        std::string reason;
    };
    const std::string password = std::string(kPassword) + "\n";
    // The first two cases get as far as the server, which answers 550 to the recipient and 535 to
    // the password. The other four are stopped by the command's own checks: no password given, a
    // bad address in the list, a body file in GBK, and a company id that is not stored. In the
    // address case the first recipient is good, yet one bad entry must stop the mail for both.
    const Case cases[] = {
        {{"--to", "nobody@corvane.test", "--subject", "s", "--body", Body(), "--password-stdin"},
         password,
         "550 5.1.1 <nobody@corvane.test>: Recipient address rejected"},
        {{"--to", "a@corvane.test", "--subject", "s", "--body", Body(), "--password-stdin"},
         "wrong\n",
         "535"},
        {{"--to", "a@corvane.test", "--subject", "s", "--body", Body()},
         "",
         "give the password with --password-stdin"},
        {{"--to", "a@corvane.test,zhang.san@corvane.test", "--subject", "s", "--body", Body(),
          "--password-stdin"},
         password,
         "收件人地址格式不正确！"},
        {{"--to", "a@corvane.test", "--subject", "s", "--body", (dir_ / "gbk.txt").string(),
          "--password-stdin"},
         password,
         "is not UTF-8 text"},
        {{"--template", "--company", "99", "--password-stdin"}, password, "no company 99"},
    };
    for (const Case& c : cases) {
        const CliRun run = Mail(c.words, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.reason;
        EXPECT_THAT(run.err, HasSubstr(c.reason));
    }
    // One server served the whole loop, so a mail let through by any case would show up here.
    EXPECT_EQ(server.ReceivedCount(), 0);
}

TEST_F(MailCommandTest, TheBuiltInAccountMustBeConfigured) {
    corvane::test::LocalSmtpServer server(Authenticating());
    // The data folder is still empty, so no account type is set and the built-in account applies,
    // which has no settings yet.
    const CliRun run = Mail({"--to", "a@corvane.test", "--subject", "s", "--body", Body()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("未配置系统邮箱账号"));

    Set("xtSMailHost", "127.0.0.1");
    Set("xtSMailPort", std::to_string(server.Port()));
    Set("xtSMailUser", kLogin);
    Set("xtSMailPass", kPassword);
    Set("xtSMailFrom", "service@corvane.test");
    // No --password-stdin this time: the built-in account takes its password from the settings.
    const CliRun sent = Mail({"--to", "a@corvane.test", "--subject", "s", "--body", Body()});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // The sender is the xtSMailFrom setting, not the login name.
    EXPECT_EQ(server.Received(1)->envelope.front(), "service@corvane.test");
}

TEST_F(MailCommandTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
    // In order: no recipient, no body, a template without a company, a template with a subject, a
    // company without a template, saving a password while sending, and a surplus word. No account
    // is configured here, so exit code 2 instead of 1 also shows that the options are checked
    // before the account.
    const std::vector<std::vector<std::string>> cases = {
        {"--subject", "s", "--body", "b"},
        {"--to", "a@b.com", "--subject", "s"},
        {"--to", "a@b.com", "--template"},
        {"--template", "--company", "1", "--subject", "s"},
        {"--to", "a@b.com", "--subject", "s", "--body", "b", "--company", "1"},
        {"--save-password", "--to", "a@b.com"},
        {"--to", "a@b.com", "--subject", "s", "--body", "b", "extra"},
    };
    for (const auto& words : cases) {
        const CliRun run = Mail(words);
        EXPECT_EQ(run.exitCode, 2) << words.front();
        EXPECT_THAT(run.err, HasSubstr("usage: corvane-cli"));
        EXPECT_THAT(run.out, IsEmpty());
    }
}

} // namespace
} // namespace corvane::cli::test
