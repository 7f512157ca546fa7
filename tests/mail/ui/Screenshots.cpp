// Renders the mail windows to PNG files for a person to look at: the
// template dialog, the send window filled for a company, and the mail
// settings window. Usage: mail_screenshots OUTPUT_DIR
#include "MailWindows.h"
#include "Screenshot.h"
#include "app/base/QtText.h"
#include "mail/MailDraft.h"
#include "mail/MailTemplate.h"
#include "mail/ui/TfrmMailMB.h"
#include "templates/GbkCodec.h"

#include <QApplication>

#include <iostream>

// Ends with 0 when all three images were saved, 1 when at least one was not, and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: mail_screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    using corvane::Utf8ToGbk;
    corvane::test::MailWindows w;
    w.folder.Add({{"name", "上海华星机械设备有限公司"},
                  {"engineid", "1"},
                  {"lxr", "王先生"},
                  {"email", "sales@example.cn"}});
    // Stored before anything is opened, since the template dialog and the draft below both work
    // from this folder's settings.
    corvane::mail::WriteMailTemplate(
        w.folder.Cominfo(),
        {Utf8ToGbk("致COMPANY_NAME：产品报价"),
         Utf8ToGbk(
             "LINKNAME您好：\n\n感谢贵公司对我们产品的关注，附件是最新报价单。\n\n此致\n敬礼")});
    w.Open();
    // The account is only stored so that the windows have something to show; no send or connection
    // test is started here.
    w.SetOwnAccount(587, QStringLiteral("me@example.cn"), QStringLiteral("secret"));

    corvane::app::TfrmMailMB templateDialog(w.folder.Cominfo(), w.window.get());
    bool ok =
        corvane::test::SaveScreenshot(templateDialog, out + QStringLiteral("/mail-template.png"));
    const auto draft = corvane::mail::MailToShownCompany(
        w.folder.Cominfo(),
        {Utf8ToGbk("上海华星机械设备有限公司"), Utf8ToGbk("王先生"), "sales@example.cn"});
    // The draft is dereferenced unchecked, so the company above has to keep its address.
    auto send = w.SendWindow(*draft);
    // The call stands before `&& ok`: the other way round, one failed image would skip the later
    // ones.
    ok = corvane::test::SaveScreenshot(*send, out + QStringLiteral("/mail-send.png")) && ok;
    auto settings = w.Settings();
    ok = corvane::test::SaveScreenshot(*settings, out + QStringLiteral("/mail-settings.png")) && ok;
    return ok ? 0 : 1;
}
