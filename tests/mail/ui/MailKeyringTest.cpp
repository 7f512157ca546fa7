#include "MailWindows.h"

#include "cli/SecretKeyring.h"
#include "mail/MailAccount.h"
#include "support/LocalSmtpServer.h"

#include <QAction>
#include <QInputDialog>
#include <QTest>

// Runs inside tests/support/with-keyring.sh: a private D-Bus session with a
// fresh GNOME keyring, so the password really goes through the keyring.
namespace corvane::test {

class MailKeyringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passwordGoesToTheKeyringAndServesBothPrograms();
};

void MailKeyringTest::passwordGoesToTheKeyringAndServesBothPrograms() {
    SmtpServerConfig config;
    config.auth = std::string(kLogin) + ":" + kPassword;
    LocalSmtpServer server(config);
    MailWindows w;
    w.Open();
    w.SetOwnAccount(server.Port());
    const std::string key = mail::KeyringKey(kLogin, "127.0.0.1");

    // A later run of either program finds it in the keyring.
    app::MailPasswords nextRun;
    QCOMPARE(nextRun.Find(key).value_or(QString()), QString::fromLatin1(kPassword));
    const cli::KeyringLookup found = cli::LookupSecret(mail::kKeyringService, key);
    QVERIFY(found.status == cli::KeyringLookup::Status::Found);
    QCOMPARE(found.secret, std::string(kPassword));
    QVERIFY(AllSettingValues(w.folder.Cominfo()).find(kPassword) == std::string::npos);

    // What corvane-cli saved, the desktop program finds.
    std::string error;
    QVERIFY(cli::StoreSecret(mail::kKeyringService, "smtp/other@host", "label", "from-cli", error));
    QCOMPARE(app::MailPasswords().Find("smtp/other@host").value_or(QString()),
             QStringLiteral("from-cli"));

    // A send in a new run asks for nothing.
    int asked = 0;
    WhenShown<QInputDialog>([&asked](QInputDialog& prompt) {
        ++asked;
        prompt.reject();
    });
    app::TFrm_SendMail window(w.folder.Cominfo(), nextRun, *w.window,
                              {"buyer@corvane.test", "subject", "body", {}});
    window.show();
    MailWindows::SendAndWait(window);
    QCOMPARE(asked, 0);
    QCOMPARE(server.ReceivedCount(), 1);
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::MailKeyringTest)
#include "MailKeyringTest.moc"
