/*
 * Sends real messages over SMTP to a server on this machine and compares what arrived with what
 * was meant to be sent. A test configures the server, points a client account at its port, sends
 * or only connects, then reads the result, the received mail and the server's event log. The log
 * shows how far a session got, which matters where nothing may be sent. Each test starts its own
 * server, so counts begin at zero.
 */
#include "mail/SendMail.h"

#include "mail/MailDraft.h"
#include "mail/MailTemplate.h"
#include "mail/MailTexts.h"
#include "store/DataFolder.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::mail {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kLogin = "sender@corvane.test";
constexpr const char* kPassword = "s3cret-pass";

// Tests pass another password to provoke a refused login, or change single fields of the returned
// account afterwards.
TSmtpServer ServerAt(const test::LocalSmtpServer& server, std::string password = kPassword) {
    return {"127.0.0.1", server.Port(), false, kLogin, std::move(password), false};
}

TMailMessage PlainMessage(std::string recipients = "to@corvane.test") {
    return {kLogin, std::move(recipients), "Hello", "Body", {}};
}

// Builds the whole event text, because Contains() compares complete entries; a login over the
// wrong kind of connection therefore does not match.
std::string AuthEvent(bool tls) {
    return std::string("AUTH LOGIN ") + kLogin + " tls=" + (tls ? "1" : "0");
}

class SendMailTest : public ::testing::Test {
protected:
    test::SmtpServerConfig Authenticating() {
        test::SmtpServerConfig config;
        config.auth = std::string(kLogin) + ":" + kPassword;
        return config;
    }

    test::TempDir dir_;
};

TEST_F(SendMailTest, TheReceivedMessageCarriesTheMergedTemplateAndTheAttachment) {
    test::LocalSmtpServer server(Authenticating());
    auto opened = store::OpenDataFolder(dir_ / "data");
    ASSERT_TRUE(opened.store) << opened.detail;
    // Long enough for several encoded words, with double-byte characters
    // across every possible cut, and one character GB2312 lacks.
    WriteMailTemplate(opened.store->Cominfo(),
                      {Utf8ToGbk("致COMPANY_NAME的LINKNAME：关于二〇二五年度办公用品采购的询价函"),
                       Utf8ToGbk("LINKNAME您好：\r\n\r\n附件是COMPANY_NAME的报价单。\n.\n谢谢")});
    const auto draft =
        MailToShownCompany(opened.store->Cominfo(),
                           {Utf8ToGbk("华星贸易公司"), Utf8ToGbk("王经理"), "buyer@corvane.test"});
    ASSERT_TRUE(draft);
    std::string attachment;
    // The counter is an int because a byte-sized one would wrap before 256 and never end the loop.
    // The file holds each byte value once, NUL, CR and LF included, so any loss in the transfer
    // encoding shows.
    for (int byte = 0; byte < 256; ++byte) {
        attachment += static_cast<char>(byte);
    }
    test::WriteFileBytes(dir_ / "报价单.xls", attachment);

    const TSmtpResult result =
        SendMailMessage(ServerAt(server), {kLogin, draft->recipients, draft->subject, draft->body,
                                           dir_ / "报价单.xls"});
    ASSERT_TRUE(result.ok) << GbkToUtf8(result.error);

    // Stops the test if nothing arrived, since the next lines dereference the mail. Received()
    // counts from 1.
    ASSERT_EQ(server.ReceivedCount(), 1);
    const auto mail = server.Received(1);
    EXPECT_EQ(mail->subject, "致华星贸易公司的王经理：关于二〇二五年度办公用品采购的询价函");
    // The template's bare \n must arrive as \r\n. The line holding a single dot must survive too:
    // SMTP ends the message at such a line unless the sender doubles the dot.
    EXPECT_EQ(mail->body, "王经理您好：\r\n\r\n附件是华星贸易公司的报价单。\r\n.\r\n谢谢");
    EXPECT_EQ(mail->attachmentName, "报价单.xls");
    EXPECT_EQ(mail->attachment, attachment);
    EXPECT_EQ(mail->envelope, (std::vector<std::string>{kLogin, "buyer@corvane.test"}));
    EXPECT_THAT(mail->headers, HasSubstr("X-Priority: 2"));
    // GB2312 lacks "〇": the subject says gbk, the body stays gb2312.
    EXPECT_THAT(mail->raw, HasSubstr("Subject: =?gbk?B?"));
    EXPECT_THAT(mail->raw, HasSubstr("charset=\"gb2312\""));
    EXPECT_THAT(server.Events(), Contains(AuthEvent(false)));
}

TEST_F(SendMailTest, AMessageWithoutAttachmentGoesToEveryRecipient) {
    test::LocalSmtpServer server(Authenticating());
    // The list is split for the envelope, where each recipient stands alone, but the To header
    // shows it whole.
    TMailMessage message = PlainMessage("one@corvane.test, two@corvane.test");
    message.body = Utf8ToGbk("只有正文");
    const TSmtpResult result = SendMailMessage(ServerAt(server), message);
    ASSERT_TRUE(result.ok) << GbkToUtf8(result.error);
    const auto mail = server.Received(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "Hello");
    EXPECT_EQ(mail->body, "只有正文");
    EXPECT_EQ(mail->attachmentName, "");
    EXPECT_EQ(mail->envelope,
              (std::vector<std::string>{kLogin, "one@corvane.test", "two@corvane.test"}));
    EXPECT_THAT(mail->headers, HasSubstr("To: one@corvane.test, two@corvane.test"));
}

TEST_F(SendMailTest, TheServersRefusalIsTheReason) {
    test::SmtpServerConfig config = Authenticating();
    config.refuse = {"nobody@corvane.test"};
    test::LocalSmtpServer server(config);

    // The first recipient is acceptable, yet one refusal fails the whole message, and the server's
    // own reply becomes the error text.
    TSmtpResult result =
        SendMailMessage(ServerAt(server), PlainMessage("to@corvane.test,nobody@corvane.test"));
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error,
                StartsWith("550 5.1.1 <nobody@corvane.test>: Recipient address rejected"));

    result = SendMailMessage(ServerAt(server, "wrong"), PlainMessage());
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, StartsWith("535"));
    // Covers both attempts: neither the refused recipient nor the wrong password left a message
    // behind.
    EXPECT_EQ(server.ReceivedCount(), 0);
}

TEST_F(SendMailTest, AServerThatDropsTheConnectionIsAFailure) {
    // One drop comes before the client has said anything, the other once the session has reached
    // the message itself. Both must give a failure with some reason, not a silent success.
    for (const char* where : {"greeting", "data"}) {
        test::SmtpServerConfig config;
        config.drop = where;
        test::LocalSmtpServer server(config);
        const TSmtpResult result = SendMailMessage(ServerAt(server), PlainMessage());
        EXPECT_FALSE(result.ok) << where;
        EXPECT_THAT(result.error, Not(IsEmpty())) << where;
        EXPECT_EQ(server.ReceivedCount(), 0) << where;
    }
}

TEST_F(SendMailTest, APasswordGoesOutOnlyOverTls) {
    struct Case {
        const char* name;
        bool starttls;
        bool implicitTls;
        bool allowPlain;
        bool sent;
        bool tls;
    };
    // Without TLS the login depends on allowPlain alone; with STARTTLS or SMTPS it goes ahead
    // although allowPlain is off.
    const Case cases[] = {
        {"no STARTTLS offered", false, false, false, false, false},
        {"plain allowed by the user", false, false, true, true, false},
        {"STARTTLS", true, false, false, true, true},
        {"SMTPS", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        test::SmtpServerConfig config = Authenticating();
        config.starttls = c.starttls;
        config.implicitTls = c.implicitTls;
        test::LocalSmtpServer server(config);
        TSmtpServer smtp = ServerAt(server);
        // Has to agree with the server's setting, because with implicit TLS the handshake comes
        // before any SMTP text.
        smtp.implicitTls = c.implicitTls;
        smtp.allowPlain = c.allowPlain;
        TSmtpOptions options;
        options.loopbackExempt = false;
        // Lets the client verify the test server's certificate in the two TLS cases.
        options.caFile = server.Certificate();

        const TSmtpResult result = SendMailMessage(smtp, PlainMessage(), options);
        EXPECT_EQ(result.ok, c.sent) << c.name << ": " << GbkToUtf8(result.error);
        EXPECT_EQ(server.ReceivedCount(), c.sent ? 1 : 0) << c.name;
        if (c.sent) {
            EXPECT_THAT(server.Events(), Contains(AuthEvent(c.tls))) << c.name;
        } else {
            EXPECT_EQ(result.error, texts::StartTlsMissing()) << c.name;
            // An error alone would not prove the point: the password must not have left the
            // client, so no AUTH event of any kind may appear.
            EXPECT_THAT(server.Events(), Not(Contains(StartsWith("AUTH")))) << c.name;
        }
    }
}

TEST_F(SendMailTest, TheConnectionTestLogsIn) {
    test::LocalSmtpServer server(Authenticating());
    // Only connects and logs in; the count below stays 0 because no message is handed over.
    const TSmtpResult good = ConnectSmtp(ServerAt(server));
    EXPECT_TRUE(good.ok) << GbkToUtf8(good.error);
    EXPECT_THAT(server.Events(), Contains(AuthEvent(false)));

    const TSmtpResult bad = ConnectSmtp(ServerAt(server, "wrong"));
    EXPECT_FALSE(bad.ok);
    EXPECT_THAT(bad.error, StartsWith("535"));
    EXPECT_EQ(server.ReceivedCount(), 0);

    int closedPort = 0;
    {
        // The inner block ends this server's life, leaving a port number that was just in use but
        // no longer has a listener.
        test::LocalSmtpServer gone;
        closedPort = gone.Port();
    }
    TSmtpServer nobody = ServerAt(server);
    nobody.port = closedPort;
    const TSmtpResult refused = ConnectSmtp(nobody);
    EXPECT_FALSE(refused.ok);
    EXPECT_THAT(refused.error, Not(IsEmpty()));
}

TEST_F(SendMailTest, LineBreaksInSubjectOrFileNameNeverStartAHeader) {
    test::LocalSmtpServer server(Authenticating());
    // POSIX file systems accept CR and LF in a name, so such a file can really exist and be
    // attached.
    const std::filesystem::path attachment = dir_ / "a\r\nX-Evil: 1.txt";
    test::WriteFileBytes(attachment, "data");
    TMailMessage message = PlainMessage();
    message.subject = "Hello\r\nBcc: spy@corvane.test";
    message.attachment = attachment;

    const TSmtpResult result = SendMailMessage(ServerAt(server), message);
    ASSERT_TRUE(result.ok) << GbkToUtf8(result.error);
    const auto mail = server.Received(1);
    ASSERT_TRUE(mail);
    // CR and LF each turn into one space, hence the two spaces. The Bcc text stays visible inside
    // the subject instead of becoming a header.
    EXPECT_EQ(mail->subject, "Hello  Bcc: spy@corvane.test");
    EXPECT_THAT(mail->headers, Not(HasSubstr("\nBcc")));
    EXPECT_THAT(mail->raw, Not(HasSubstr("\nX-Evil")));
    EXPECT_EQ(mail->attachmentName, "a  X-Evil: 1.txt");
    // The address smuggled into the subject must not become a recipient either.
    EXPECT_EQ(mail->envelope, (std::vector<std::string>{kLogin, "to@corvane.test"}));
}

TEST_F(SendMailTest, AMessageThatFailsItsChecksNeverReachesTheServer) {
    test::LocalSmtpServer server(Authenticating());
    struct Case {
        TMailMessage message;
        std::string error;
    };
    // Each entry breaks one thing only, in turn the sender, the recipient list and the attachment
    // path, so the error text identifies the check that stopped it.
    const Case cases[] = {
        {{"bad sender", "to@corvane.test", "s", "b", {}}, texts::BadSenderStatus()},
        {{kLogin, "to@corvane.test\r\nRCPT TO:<spy@corvane.test>", "s", "b", {}},
         texts::BadRecipientsStatus()},
        {{kLogin, "to@corvane.test", "s", "b", dir_ / "missing.doc"},
         texts::MissingAttachment(Utf8ToGbk((dir_ / "missing.doc").string()))},
    };
    for (const Case& c : cases) {
        const TSmtpResult result = SendMailMessage(ServerAt(server), c.message);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
    // The log is empty after all the cases, so the checks come before the SMTP session and not in
    // the middle of it.
    EXPECT_THAT(server.Events(), IsEmpty());
}

} // namespace
} // namespace corvane::mail
