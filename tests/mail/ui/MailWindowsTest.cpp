/*
 * Exercises the mail windows end to end: the tests fill and click the real widgets, and where mail
 * is exchanged a local SMTP server takes it. The checks read message boxes, status panels, stored
 * settings and received mails. A dialog opened by a click is handled by a WhenShown callback
 * registered before that click, since the lines after it expect the dialog to be finished.
 * `w.boxes` gathers texts until it is cleared, so a comparison of the whole list covers everything
 * shown since the last Clear.
 */
#include "MailWindows.h"

#include "app/base/QtText.h"
#include "mail/MailAccount.h"
#include "mail/MailTemplate.h"
#include "mail/NamedTemplates.h"
#include "mail/ui/TfrmMailMB.h"
#include "store/SettingsStore.h"
#include "support/LocalSmtpServer.h"
#include "templates/GbkCodec.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <fstream>

namespace corvane::test {
namespace {

using app::Command;

// The reason follows this text, so a failure box is often compared by its start alone. The break
// inside is a bare carriage return.
const QString kFailed = QStringLiteral("发送失败！\r失败原因：");

// `auth` takes login and password as one string with a colon between them. A recipient listed in
// `refuse` is turned down by the server, and the failure box then contains its 550.
SmtpServerConfig Authenticating(std::vector<std::string> refuse = {}) {
    SmtpServerConfig config;
    config.auth = std::string(kLogin) + ":" + kPassword;
    config.refuse = std::move(refuse);
    return config;
}

// A draft holds GBK text, while widgets and received mails are compared as Unicode, so the
// literals are converted here.
mail::TMailDraft Draft(std::string recipients = "buyer@corvane.test") {
    return {std::move(recipients), Utf8ToGbk("询价函"), Utf8ToGbk("您好"), {}};
}

// Gives null unless a child has both this name and this type, and the tests use the result
// unchecked. A widget renamed in a window has to be renamed here too.
template <typename T> T* In(QWidget& window, const char* objectName) {
    return window.findChild<T*>(QString::fromLatin1(objectName));
}

QString Body(app::TFrm_SendMail& window) {
    return In<QTextEdit>(window, "mmoBody")->toPlainText();
}

} // namespace

// Qt Test runs the private slots one after another. Each builds its own MailWindows, so a password
// kept in `passwords` by one test is not known to the next.
class MailWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void templateDialogAndDetailViewOpenTheMergedDraft();
    void sendsWithTheOwnAccountOffTheGuiThread();
    void refusalsAreShownAndNothingIsSent();
    void settingsWindowTestsTheConnection();
    void passwordIsAskedOnceWithoutKeyring();
    void namedTemplatesAreEditedAndApplied();
};

// Follows one template from the dialog into the store and from there into a draft merged with the
// shown company.
void MailWindowsTest::templateDialogAndDetailViewOpenTheMergedDraft() {
    MailWindows w;
    // Row 0 has no email and serves the refusal below. Row 1 has blanks around its address, which
    // the send window must show trimmed.
    w.folder.Add({{"name", "无邮箱公司"}, {"engineid", "5"}, {"lxr", "李四"}});
    w.folder.Add({{"name", "华星贸易"},
                  {"engineid", "5"},
                  {"lxr", "王经理"},
                  {"email", "  buyer@corvane.test "}});
    w.Open();

    WhenShown<app::TfrmMailMB>([](app::TfrmMailMB& dialog) {
        In<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("致COMPANY_NAME"));
        // Placeholders match by case: the small company_name has to stay in the body, while
        // COMPANY_NAME becomes 华星贸易.
        In<QPlainTextEdit>(dialog, "mmoNote")
            ->setPlainText(QStringLiteral("LINKNAME您好，company_name 与 COMPANY_NAME"));
        In<QPushButton>(dialog, "okButton")->click();
    });
    w.window->Action(Command::MailTemplate)->trigger();
    const mail::TMailTemplate stored = mail::ReadMailTemplate(w.folder.Cominfo());
    QCOMPARE(GbkToUtf8(stored.title), std::string("致COMPANY_NAME"));

    // Reopened, the dialog shows what was stored; cancel keeps it.
    QString shownTitle;
    WhenShown<app::TfrmMailMB>([&shownTitle](app::TfrmMailMB& dialog) {
        shownTitle = In<QLineEdit>(dialog, "edtTitle")->text();
        // The changed title makes the cancel count: had it been stored, the last read would give
        // "changed".
        In<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("changed"));
        In<QPushButton>(dialog, "cancelButton")->click();
    });
    w.window->Action(Command::MailTemplate)->trigger();
    QCOMPARE(shownTitle, QStringLiteral("致COMPANY_NAME"));
    QCOMPARE(GbkToUtf8(mail::ReadMailTemplate(w.folder.Cominfo()).title),
             std::string("致COMPANY_NAME"));

    w.ShowCompany(5, 0);
    QVERIFY(w.Enabled("btnEmail"));
    w.Click("btnEmail");
    QVERIFY(w.boxes.Shown(QStringLiteral("当前公司没有电子邮件信息")));

    w.ShowCompany(5, 1);
    QStringList shown;
    // The texts are copied out before reject(), as the window may be gone once the click returns.
    // Their order is that of the expected list below.
    WhenShown<app::TFrm_SendMail>([&shown](app::TFrm_SendMail& window) {
        shown << In<QLineEdit>(window, "edtTo")->text() << In<QLineEdit>(window, "edtTitle")->text()
              << Body(window) << In<QLineEdit>(window, "edtNick")->text() << window.StatusText(0);
        window.reject();
    });
    w.Click("btnEmail");
    QCOMPARE(shown,
             (QStringList{QStringLiteral("buyer@corvane.test"), QStringLiteral("致华星贸易"),
                          QStringLiteral("王经理您好，company_name 与 华星贸易"),
                          QStringLiteral("王经理"), QStringLiteral("使用系统附带邮箱发送")}));
}

// Looks at the window during the exchange as well as after it. That is why the action is triggered
// here directly: SendAndWait would return only when the send is over.
void MailWindowsTest::sendsWithTheOwnAccountOffTheGuiThread() {
    LocalSmtpServer server(Authenticating());
    MailWindows w;
    w.Open();
    w.SetOwnAccount(server.Port());
    QVERIFY(w.boxes.Shown(QStringLiteral("设置完成!")));
    // No keyring here: the password lives in memory only, and never in the settings.
    QVERIFY(!AllSettingValues(w.folder.Cominfo()).empty());
    QVERIFY(AllSettingValues(w.folder.Cominfo()).find(kPassword) == std::string::npos);
    QCOMPARE(mail::ReadAccountSettings(w.folder.Cominfo()).port, server.Port());

    // The file name is not ASCII and has to come back from the mail unchanged.
    const std::string attachment = (w.folder / "报价单.txt").string();
    std::ofstream(attachment, std::ios::binary) << "price list\r\n";
    // The blank after the comma belongs to neither address; the envelope check below expects both
    // without it.
    mail::TMailDraft draft = Draft("buyer@corvane.test, boss@corvane.test");
    draft.body = Utf8ToGbk("王经理您好：\n附件是报价单。");
    auto window = w.SendWindow(draft);
    QCOMPARE(window->StatusText(0), QStringLiteral("使用自己设置的邮箱发送"));
    QCOMPARE(In<QLineEdit>(*window, "edtFrom")->text(), QString::fromLatin1(kLogin));
    // The path goes in through the window, not the draft, so the send has to read the field.
    In<QLineEdit>(*window, "edtAttach")->setText(QString::fromStdString(attachment));

    auto* send = In<QAction>(*window, "actSend");
    send->trigger();
    // The exchange has not ended inside the click: the window still answers.
    QVERIFY(!send->isEnabled());
    QVERIFY(!In<QAction>(*window, "actQuit")->isEnabled());
    QCOMPARE(window->StatusText(1), QStringLiteral("邮件正在发送，请稍侯。。。 。。。"));
    QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 60000);
    QCOMPARE(window->StatusText(1), QStringLiteral("发送完成"));
    QVERIFY2(w.boxes.Shown(QStringLiteral("发送完成！")), qPrintable(w.boxes.Texts().join('|')));

    const auto received = server.Received(1);
    QVERIFY(received.has_value());
    QCOMPARE(received->subject, std::string("询价函"));
    // The draft's bare \n arrives as \r\n, the line ending of mail, while the \r\n already in the
    // attachment is not doubled.
    QCOMPARE(received->body, std::string("王经理您好：\r\n附件是报价单。"));
    QCOMPARE(received->attachmentName, std::string("报价单.txt"));
    QCOMPARE(received->attachment, std::string("price list\r\n"));
    // Sender first, then the recipients in the order typed. The sender is the login of the own
    // account, as edtFrom showed.
    QCOMPARE(received->envelope,
             (std::vector<std::string>{kLogin, "buyer@corvane.test", "boss@corvane.test"}));
}

// Goes through the ways a send can stop: bad addresses, a missing file, a server refusal, an
// account not configured and a No from the user. The server must have received nothing by the end.
void MailWindowsTest::refusalsAreShownAndNothingIsSent() {
    LocalSmtpServer server(Authenticating({"refused@corvane.test"}));
    MailWindows w;
    w.Open();
    w.SetOwnAccount(server.Port());
    struct Case {
        const char* name;
        std::string recipients;
        // Works as a flag: empty means no attachment, anything else puts the path in `missing`
        // into the field.
        const char* attachment;
        QString box;    // the box, or the start of a failure box
        QString status; // panel 1 afterwards
    };
    const QString missing = QString::fromStdString((w.folder / "nope.txt").string());
    // The refused recipient has to stay last, because the check for 550 after the loop reads the
    // box of the last case.
    const std::vector<Case> cases{
        {"bad recipient in a list", "buyer@corvane.test,no-at-sign.test", "",
         QStringLiteral("收件人地址格式不正确！"), QStringLiteral("收件人地址格式不正确")},
        {"missing attachment", "buyer@corvane.test", "nope.txt",
         QStringLiteral("附件") + missing + QStringLiteral("不存在，请确认选择正确的邮件附件！"),
         QStringLiteral("附件") + missing + QStringLiteral("不存在，请确认选择正确的邮件附件！")},
        {"refused recipient", "refused@corvane.test", "", kFailed, QStringLiteral("发送完成")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check below means exactly one box for this send.
        w.boxes.Clear();
        auto window = w.SendWindow(Draft(c.recipients));
        if (*c.attachment != '\0') {
            In<QLineEdit>(*window, "edtAttach")->setText(missing);
        }
        MailWindows::SendAndWait(*window);
        QVERIFY2(w.boxes.Texts().size() == 1, c.name);
        QVERIFY2(w.boxes.Texts().front().startsWith(c.box), qPrintable(w.boxes.Texts().front()));
        // A refusal by the server leaves the same status text as a finished send; the box is what
        // tells them apart.
        QCOMPARE(window->StatusText(1), c.status);
        QVERIFY(In<QAction>(*window, "actSend")->isEnabled());
    }
    QVERIFY(w.boxes.Texts().front().contains(QStringLiteral("550")));
    QCOMPARE(server.ReceivedCount(), 0);

    // A sender that is no address (the login of the own account).
    w.SetOwnAccount(server.Port(), QStringLiteral("sender.name@host"));
    w.boxes.Clear();
    auto badSender = w.SendWindow(Draft());
    MailWindows::SendAndWait(*badSender);
    // Comparing the whole list also rules out a second box from a send that went on.
    QCOMPARE(w.boxes.Texts(), QStringList{QStringLiteral("发件人地址格式不正确！")});
    QCOMPARE(badSender->StatusText(1), QStringLiteral("发件人地址格式不正确"));

    // The built-in account with nothing configured does not connect.
    store::WriteSetting(w.folder.Cominfo(), mail::kMailTypeKey, "0");
    // Only the account type was changed. Host, port and login of the own account are still stored,
    // yet the send must not use them.
    w.boxes.Clear();
    auto builtIn = w.SendWindow(Draft());
    MailWindows::SendAndWait(*builtIn);
    QCOMPARE(w.boxes.Texts(), QStringList{kFailed + QStringLiteral("未配置系统邮箱账号")});

    // The network shown as down: asked first, and No sends nothing.
    w.Find<QLabel>("lblOnline")->setText(QStringLiteral("网络已断开"));
    w.boxes.Clear();
    // The answer has to be ready before the question comes up; false stands for No.
    w.boxes.AnswerNext(false);
    auto offline = w.SendWindow(Draft());
    MailWindows::SendAndWait(*offline);
    // The built-in account is still not configured, so a send that went on after No would have
    // added a failure box. One text proves that it stopped.
    QCOMPARE(w.boxes.Texts(),
             QStringList{QStringLiteral("网络未能正常连接，您确定要发送邮件吗？")});
    QCOMPARE(offline->StatusText(1), QString());
    QCOMPARE(server.ReceivedCount(), 0);
}

// The connection test works on what stands in the fields, before anything is stored. OK then
// stores those same fields, and a second window reads them back.
void MailWindowsTest::settingsWindowTestsTheConnection() {
    LocalSmtpServer server(Authenticating());
    MailWindows w;
    w.Open();
    auto settings = w.Settings();
    // A folder without mail settings starts with the system account, port 25 and the second tab
    // hidden.
    QVERIFY(In<QRadioButton>(*settings, "rbSystem")->isChecked());
    QCOMPARE(In<QSpinBox>(*settings, "spnPort")->value(), 25);
    QVERIFY(!In<QTabWidget>(*settings, "pages")->isTabVisible(1));
    auto* test = In<QPushButton>(*settings, "btnTest");

    // Without a system account there is no exchange to wait for: the box is there when the click
    // returns.
    test->click();
    QCOMPARE(w.boxes.Texts(),
             QStringList{QStringLiteral("连接失败，错误信息：未配置系统邮箱账号")});

    In<QRadioButton>(*settings, "rbOwn")->setChecked(true);
    In<QLineEdit>(*settings, "edtHost")->setText(QStringLiteral("127.0.0.1"));
    In<QSpinBox>(*settings, "spnPort")->setValue(server.Port());
    In<QLineEdit>(*settings, "edtUser")->setText(QString::fromLatin1(kLogin));
    // The right password comes last, since the check after the loop reads the last box and OK
    // later keeps the password that was typed last.
    const struct {
        QString password;
        QString box;
    } attempts[] = {{QStringLiteral("wrong"), QStringLiteral("连接失败，错误信息：")},
                    {QString::fromLatin1(kPassword), QStringLiteral("连接邮件服务器成功!")}};
    for (const auto& attempt : attempts) {
        w.boxes.Clear();
        In<QLineEdit>(*settings, "edtPass")->setText(attempt.password);
        test->click();
        // Disabled straight after the click means that the exchange is still running; the button
        // comes back when it ends.
        QVERIFY(!test->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 60000);
        QCOMPARE(w.boxes.Texts().size(), 1);
        // Only the start is compared, because the failure text goes on with the error.
        QVERIFY2(w.boxes.Texts().front().startsWith(attempt.box),
                 qPrintable(w.boxes.Texts().front()));
    }
    QVERIFY(w.boxes.Texts().front() == QStringLiteral("连接邮件服务器成功!"));
    // A test writes nothing; OK writes the account, and the window stays.
    QVERIFY(!mail::ReadAccountSettings(w.folder.Cominfo()).ownAccount);
    In<QCheckBox>(*settings, "chkPlain")->setChecked(true);
    In<QPushButton>(*settings, "btnOK")->click();
    const mail::TAccountSettings written = mail::ReadAccountSettings(w.folder.Cominfo());
    QVERIFY(written.ownAccount);
    QCOMPARE(written.host, std::string("127.0.0.1"));
    QCOMPARE(written.port, server.Port());
    QCOMPARE(written.user, std::string(kLogin));
    QVERIFY(written.allowPlain);
    QVERIFY(!In<QLabel>(*settings, "lblKeyring")->text().isEmpty());

    // Reopened, the window shows the account and the password kept this run.
    auto again = w.Settings();
    QVERIFY(In<QRadioButton>(*again, "rbOwn")->isChecked());
    QCOMPARE(In<QLineEdit>(*again, "edtPass")->text(), QString::fromLatin1(kPassword));
    QVERIFY(In<QCheckBox>(*again, "chkPlain")->isChecked());
}

// Sends three times from one window: the prompt is cancelled, then answered, then no longer
// needed. `asked` counts over all three, so it must go 1, 2, 2.
void MailWindowsTest::passwordIsAskedOnceWithoutKeyring() {
    LocalSmtpServer server(Authenticating());
    MailWindows w;
    w.Open();
    // The empty password leaves an account that is complete but for the one value the prompt asks
    // for.
    w.SetOwnAccount(server.Port(), QString::fromLatin1(kLogin), QString());
    int asked = 0;
    // Call it before the send that opens the prompt. The handler runs after this lambda has
    // returned, so it holds its own copy of `give`, while `asked` is the test's counter.
    const auto answer = [&asked](bool give) {
        WhenShown<QInputDialog>([&asked, give](QInputDialog& prompt) {
            ++asked;
            if (!give) {
                prompt.reject();
                return;
            }
            prompt.setTextValue(QString::fromLatin1(kPassword));
            prompt.accept();
        });
    };

    auto window = w.SendWindow(Draft());
    answer(false);
    MailWindows::SendAndWait(*window);
    QCOMPARE(asked, 1);
    QCOMPARE(window->StatusText(1), QStringLiteral("已取消发送"));

    answer(true);
    MailWindows::SendAndWait(*window);
    QCOMPARE(asked, 2);
    // Polled, so the check holds even if the server counts the mail after the window has finished.
    QTRY_COMPARE_WITH_TIMEOUT(server.ReceivedCount(), 1, 30000);
    MailWindows::SendAndWait(*window); // the password is known now
    QCOMPARE(asked, 2);
    QTRY_COMPARE_WITH_TIMEOUT(server.ReceivedCount(), 2, 30000);
    // A password typed into the prompt must stay out of the settings just like one from the
    // settings window.
    QVERIFY(AllSettingValues(w.folder.Cominfo()).find(kPassword) == std::string::npos);
}

// Takes one named template through its life: refused, added, loaded back, applied to a draft and
// deleted while a send window is still open.
void MailWindowsTest::namedTemplatesAreEditedAndApplied() {
    MailWindows w;
    w.folder.Add({{"name", "华星贸易"}, {"engineid", "5"}, {"email", "a@corvane.test"}});
    w.ShowCompany(5, 0);
    auto settings = w.Settings();
    auto* name = In<QLineEdit>(*settings, "edtModName");
    auto* text = In<QPlainTextEdit>(*settings, "mmoModText");
    auto* controls = In<QPlainTextEdit>(*settings, "mmoModEdtName");
    auto* grid = In<QTableWidget>(*settings, "grdMods");
    QCOMPARE(name->text(), QStringLiteral("新邮件模板"));

    // Three adds in a row: no name, a name without text, then both. The boxes show that the name
    // is checked before the text, and the row count of 1 that the refused adds left nothing
    // behind.
    name->clear();
    In<QPushButton>(*settings, "btnAddMod")->click();
    name->setText(QStringLiteral("询价"));
    In<QPushButton>(*settings, "btnAddMod")->click();
    // Marks and controls pair up in order: |公司| with edtName, |联系人| with edtLXR, |未知| with
    // edtNoSuch. With the name 华星贸易 and no contact this gives 致华星贸易的--， and then |未知| unchanged.
    text->setPlainText(QStringLiteral("致|公司|的|联系人|，\n|未知|"));
    controls->setPlainText(QStringLiteral("|edtName||edtLXR||edtNoSuch|"));
    In<QPushButton>(*settings, "btnAddMod")->click();
    QCOMPARE(w.boxes.Texts(), (QStringList{QStringLiteral("模板名称不能为空！"),
                                           QStringLiteral("模板内容不能为空！"),
                                           QStringLiteral("邮件模板添加成功！")}));
    QCOMPARE(grid->rowCount(), 1);
    // Emptied first, so that only the double click can have brought the values back.
    name->clear();
    text->clear();
    emit grid->cellDoubleClicked(0, 0);
    QCOMPARE(name->text(), QStringLiteral("询价"));
    QCOMPARE(controls->toPlainText(), QStringLiteral("|edtName||edtLXR||edtNoSuch|"));

    // Applied in the send window: the shown company's name, "--" for the
    // empty contact person, an unknown control left as it stands.
    auto window = w.SendWindow(Draft());
    auto* list = In<QComboBox>(*window, "cboTemplates");
    // With this one template the list stays hidden, but it still has the template as its current
    // entry.
    QVERIFY(!list->isVisible());
    QCOMPARE(list->currentText(), QStringLiteral("询价"));
    In<QPushButton>(*window, "btnApply")->click();
    QCOMPARE(Body(*window), QStringLiteral("致华星贸易的--，\n|未知|"));

    w.boxes.Clear();
    // One answer is enough: the first delete asks, the second finds no template left and asks
    // nothing.
    w.boxes.AnswerNext(true);
    In<QPushButton>(*settings, "btnDeleteMod")->click();
    In<QPushButton>(*settings, "btnDeleteMod")->click();
    QCOMPARE(w.boxes.Texts(),
             (QStringList{QStringLiteral("你确定删除该条记录"), QStringLiteral("删除成功!"),
                          QStringLiteral("还没有建立模板，请先新增!")}));
    QVERIFY(mail::ListMsgMods(w.folder.Cominfo()).empty());
    w.boxes.Clear();
    // This window was opened before the delete. Apply must notice that the template is gone,
    // though the list was filled while it existed.
    In<QPushButton>(*window, "btnApply")->click();
    QCOMPARE(w.boxes.Texts(),
             QStringList{QStringLiteral("未找到该模板信息，请到【邮箱设置】中设置邮箱模板！")});
}

} // namespace corvane::test

// Makes a main() with a QApplication, which widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(corvane::test::MailWindowsTest)
#include "MailWindowsTest.moc"
