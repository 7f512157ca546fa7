/*
 * Joins the mail windows to the main window: the menu command opens the template dialog, and the
 * detail view's button turns the company on show into a draft and opens the send window on it.
 * Both windows run modally on the stack, while one MailPasswords object, owned by the shell,
 * outlives them, so a password entered once serves later windows too.
 */
#include "mail/ui/MailUi.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "mail/MailDraft.h"
#include "mail/MailTexts.h"
#include "mail/ui/MailPasswords.h"
#include "mail/ui/TFrm_SendMail.h"
#include "mail/ui/TfrmMailMB.h"
#include "results/ui/DetailView.h"
#include "store/DataStore.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace corvane::app {
namespace {

// The company the detail view shows, read from its fields.
mail::TShownCompany ShownCompany(const DetailView& view) {
    // A field missing from the view reads as an empty string, the same as one left blank.
    const auto field = [&view](const char* name) {
        const auto* edit = view.findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit != nullptr ? ToGbk(edit->text()) : std::string();
    };
    return {field("edtName"), field("edtLXR"), field("edtEmail")};
}

void MailToShownCompany(Shell& shell, MailPasswords& passwords, const DetailView& view) {
    std::optional<mail::TMailDraft> draft;
    try {
        draft = mail::MailToShownCompany(shell.Store().Cominfo(), ShownCompany(view));
    } catch (const std::exception& error) {
        ErrorBox(shell.Window(), QStringLiteral("邮件模板无法读取：") + FromUtf8(error.what()));
        return;
    }
    // A missing draft is no exception, so it gets a plain notice instead of the error box.
    if (!draft) {
        InfoBox(shell.Window(), FromGbk(mail::texts::NoCompanyEmail()));
        return;
    }
    TFrm_SendMail window(shell.Store().Cominfo(), passwords, *shell.Window(), *draft,
                         shell.Window());
    window.exec();
}

} // namespace

void InstallMailUi(Shell& shell) {
    auto* passwords = new MailPasswords(&shell);
    QObject::connect(shell.Action(Command::MailTemplate), &QAction::triggered, &shell, [&shell] {
        TfrmMailMB dialog(shell.Store().Cominfo(), shell.Window());
        dialog.exec();
    });
    // The view has to exist by now; without it only the menu command is connected.
    auto* view = shell.Window()->findChild<DetailView*>();
    if (view == nullptr) {
        return;
    }
    view->MailButton()->setEnabled(true);
    QObject::connect(view->MailButton(), &QPushButton::clicked, &shell,
                     [&shell, passwords, view] { MailToShownCompany(shell, *passwords, *view); });
}

} // namespace corvane::app
