/*
 * Lets the user complete a mail draft and sends it over SMTP while the window keeps responding.
 * Send collects the fields, checks account and message, gets a password if the account needs one,
 * and hands copies to SmtpCall, which runs the exchange on a worker thread; SendFinished then
 * reports the result on the GUI thread. The toolbar actions are off between these two. The active
 * account is read from the database again for each send, so changed settings apply without
 * reopening the window. The main window is only read, for the offline label and for template
 * values.
 */
#include "mail/ui/TFrm_SendMail.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "mail/MailAccount.h"
#include "mail/MailTexts.h"
#include "mail/NamedTemplates.h"
#include "mail/SendMail.h"
#include "mail/ui/MailPasswords.h"
#include "mail/ui/MainWindowControls.h"
#include "mail/ui/SmtpCall.h"
#include "mail/ui/TFrm_MailSet.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

const QString kFailedBox = QStringLiteral("发送失败！\r失败原因：");

// The grid must already be installed on a widget, since that widget becomes the parent of the
// label and the input. Captions are UTF-8, object names Latin-1.
QLineEdit* AddRow(QGridLayout& grid, const char* caption, const char* objectName, int row) {
    auto* label = new QLabel(QString::fromUtf8(caption), grid.parentWidget());
    auto* input = new QLineEdit(grid.parentWidget());
    input->setObjectName(QString::fromLatin1(objectName));
    label->setBuddy(input);
    grid.addWidget(label, row, 0);
    grid.addWidget(input, row, 1);
    return input;
}

} // namespace

TFrm_SendMail::TFrm_SendMail(store::Database& cominfo, MailPasswords& passwords,
                             QWidget& mainWindow, const mail::TMailDraft& draft, QWidget* parent)
    : QDialog(parent), cominfo_(cominfo), passwords_(passwords), mainWindow_(mainWindow),
      call_(new SmtpCall(this)) {
    setObjectName(QStringLiteral("TFrm_SendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Fetches the window's layout through layout() and casts it to QVBoxLayout, so it must run
    // after the layout is created above. It also adds the toolbar itself, which is why it precedes
    // the fields and the status bar: the order of adding is the order from top to bottom.
    BuildToolbar();
    layout->addWidget(BuildFields(draft), 1);
    auto* status = new QStatusBar(this);
    stsMode = new QLabel(QStringLiteral("发送方式："), status);
    stsMode->setObjectName(QStringLiteral("stsMode"));
    stsProgress = new QLabel(status);
    stsProgress->setObjectName(QStringLiteral("stsProgress"));
    status->addWidget(stsMode);
    status->addWidget(stsProgress, 1);
    layout->addWidget(status);
    connect(call_, &SmtpCall::Finished, this, &TFrm_SendMail::SendFinished);

    // Writes to stsMode and edtFrom, so both must have been built.
    ShowAccount();
    FillTemplates();
    edtTo->setFocus();
}

void TFrm_SendMail::BuildToolbar() {
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [toolbar](const char* caption, const char* objectName, const char* icon) {
        QAction* action = toolbar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)),
                                             QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(objectName));
        return action;
    };
    actSend = add("发送邮件(&S)", "actSend", "mail-send");
    actSet = add("邮箱设置(&S)", "actSet", "preferences-system");
    actQuit = add("退出(&Q)", "actQuit", "application-exit");
    connect(actSend, &QAction::triggered, this, &TFrm_SendMail::Send);
    connect(actSet, &QAction::triggered, this, &TFrm_SendMail::OpenSettings);
    connect(actQuit, &QAction::triggered, this, &TFrm_SendMail::reject);
    static_cast<QVBoxLayout*>(layout())->addWidget(toolbar);
}

QWidget* TFrm_SendMail::BuildFields(const mail::TMailDraft& draft) {
    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    edtFrom = AddRow(*grid, "发 件 人：", "edtFrom", 0);
    // The sender follows from the active account: ShowAccount fills this field, and Send reads it
    // back as the message's sender.
    edtFrom->setEnabled(false);
    edtTo = AddRow(*grid, "收 件 人：", "edtTo", 1);
    edtTo->setText(FromGbk(draft.recipients));
    edtNick = AddRow(*grid, "收件人昵称：", "edtNick", 2);
    edtNick->setReadOnly(true);
    edtNick->setText(FromGbk(draft.nickname));
    edtTitle = AddRow(*grid, "邮件标题：", "edtTitle", 3);
    edtTitle->setText(FromGbk(draft.subject));
    edtAttach = AddRow(*grid, "附    件：", "edtAttach", 4);
    auto* btnAttach = new QPushButton(QStringLiteral("附件"), fields);
    btnAttach->setObjectName(QStringLiteral("btnAttach"));
    connect(btnAttach, &QPushButton::clicked, this, &TFrm_SendMail::ChooseAttachment);
    // The button alone uses column 2, next to the path in row 4; the body below spans columns 0 to
    // 2 to cover the full width.
    grid->addWidget(btnAttach, 4, 2);

    mmoBody = new QTextEdit(fields);
    mmoBody->setObjectName(QStringLiteral("mmoBody"));
    mmoBody->setAccessibleName(QStringLiteral("邮件内容"));
    mmoBody->setAcceptRichText(false); // the mail goes out as plain text
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    mmoBody->setFont(font);
    mmoBody->setPlainText(FromGbk(draft.body));
    grid->addWidget(mmoBody, 5, 0, 1, 3);

    // Named templates: present but not offered in this program.
    auto* templates = new QHBoxLayout;
    cboTemplates = new QComboBox(fields);
    cboTemplates->setObjectName(QStringLiteral("cboTemplates"));
    btnApply = new QPushButton(QStringLiteral("应用"), fields);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    connect(btnApply, &QPushButton::clicked, this, &TFrm_SendMail::ApplyTemplate);
    templates->addWidget(cboTemplates, 1);
    templates->addWidget(btnApply);
    cboTemplates->setVisible(false);
    btnApply->setVisible(false);
    grid->addLayout(templates, 6, 0, 1, 3);
    // Spare width goes to the inputs in column 1 and spare height to the body in row 5.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    return fields;
}

QString TFrm_SendMail::StatusText(int panel) const {
    // Panel 0 is the sending mode; any other number gives the progress text.
    return panel == 0 ? stsMode->text() : stsProgress->text();
}

void TFrm_SendMail::ShowAccount() {
    const mail::TMailAccount account = mail::ActiveMailAccount(cominfo_);
    stsMode->setText(account.ownAccount ? QStringLiteral("使用自己设置的邮箱发送")
                                        : QStringLiteral("使用系统附带邮箱发送"));
    edtFrom->setText(FromGbk(account.sender));
}

void TFrm_SendMail::FillTemplates() {
    cboTemplates->clear();
    // A failed read is only logged and leaves the list empty, so the window still opens and can
    // send mail without templates.
    try {
        for (const mail::TMsgMod& mod : mail::ListMsgMods(cominfo_)) {
            cboTemplates->addItem(FromGbk(mod.modName), QVariant::fromValue(mod.modCode));
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("mail templates not read: ") + error.what());
    }
}

void TFrm_SendMail::ChooseAttachment() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("附件"));
    // The name is empty when the user cancels, and a path chosen earlier then stays.
    if (!file.isEmpty()) {
        edtAttach->setText(file);
    }
}

void TFrm_SendMail::ApplyTemplate() {
    std::optional<mail::TMsgMod> mod;
    try {
        mod = mail::FindAppliedMsgMod(cominfo_, ToGbk(cboTemplates->currentText()));
    } catch (const std::exception& error) {
        DebugLog(std::string("mail template not read: ") + error.what());
    }
    // A template that was not found and a failed read both leave mod empty and lead to the same
    // message; only the failure is logged as well.
    if (!mod) {
        InfoBox(this, QStringLiteral("未找到该模板信息，请到【邮箱设置】中设置邮箱模板！"));
        return;
    }
    const QWidget& window = mainWindow_;
    // The merged text replaces the whole body, including anything typed. Each name the merge asks
    // for is looked up among the main window's controls, with nullopt for one that cannot be read.
    mmoBody->setPlainText(FromGbk(mail::MergeNamedTemplate(
        *mod, [&window](std::string_view name) { return ControlText(window, name); })));
}

void TFrm_SendMail::OpenSettings() {
    TFrm_MailSet settings(cominfo_, passwords_, this);
    settings.exec();
    // The settings window saves without closing, so its result would not tell whether the account
    // changed; the display is therefore refreshed every time.
    ShowAccount();
}

void TFrm_SendMail::Send() {
    // The question appears only while the main window shows the network as down; agreeing goes on
    // with the send.
    if (NetworkShownOffline(mainWindow_) &&
        !AskYesNo(this, QStringLiteral("网络未能正常连接，您确定要发送邮件吗？"))) {
        return;
    }
    // A copy of the fields at this moment, so edits made during the exchange do not reach the
    // mail. The texts are GBK, but the attachment path is converted to UTF-8 by toStdString.
    const mail::TMailMessage message{ToGbk(edtFrom->text()), ToGbk(edtTo->text()),
                                     ToGbk(edtTitle->text()), ToGbk(mmoBody->toPlainText()),
                                     edtAttach->text().trimmed().toStdString()};
    SetProgress(QStringLiteral("邮件正在发送，请稍侯。。。 。。。"));
    // An account without a server would only fail later, on its empty sender.
    mail::TMailAccount account = mail::ActiveMailAccount(cominfo_);
    if (const auto problem = mail::AccountProblem(account)) {
        InfoBox(this, kFailedBox + FromGbk(*problem));
        SetProgress(FromGbk(*problem));
        return;
    }
    // The box and the status line each get their own wording of the problem.
    if (const auto problem = mail::CheckMailMessage(message)) {
        InfoBox(this, FromGbk(problem->boxText));
        SetProgress(FromGbk(problem->statusText));
        return;
    }
    // Comes after both checks, so nobody is asked for a password for a mail that would be refused
    // anyway. It fills in account, which is why SmtpServerFor is called only afterwards.
    if (!AddPassword(account)) {
        SetProgress(FromGbk(mail::texts::Cancelled()));
        return;
    }
    // Only SendFinished switches the actions on again, so every early return has to come before
    // this line.
    SetButtons(false);
    // Server and message are captured by value: the work outlives this method and runs on another
    // thread, where it must not read widgets or locals.
    call_->Start(
        [server = mail::SmtpServerFor(account), message](const mail::TSmtpOptions& options) {
            return mail::SendMailMessage(server, message, options);
        });
}

bool TFrm_SendMail::AddPassword(mail::TMailAccount& account) {
    if (!mail::NeedsOwnPassword(account)) {
        return true; // the built-in account brings its own
    }
    // The key is built from login and host as in the settings window, so a password saved there is
    // found here without a prompt. Only an unknown one is asked for, and cancelling that prompt is
    // the one way to get false.
    const auto password = passwords_.Obtain(this, mail::KeyringKey(account.user, account.host),
                                            FromGbk(account.user));
    if (!password) {
        return false;
    }
    account.password = ToGbk(*password);
    return true;
}

void TFrm_SendMail::SendFinished() {
    const mail::TSmtpResult& result = call_->Result();
    // The box comes first, so the actions are enabled only once it has returned.
    InfoBox(this, result.ok ? QStringLiteral("发送完成！") : kFailedBox + FromGbk(result.error));
    SetButtons(true);
    SetProgress(QStringLiteral("发送完成"));
}

void TFrm_SendMail::SetProgress(const QString& text) {
    stsProgress->setText(text);
}

void TFrm_SendMail::SetButtons(bool enabled) {
    actSend->setEnabled(enabled);
    actSet->setEnabled(enabled);
    actQuit->setEnabled(enabled);
}

} // namespace corvane::app
