/*
 * Shows and saves the mail account settings and tests the connection with the values as typed.
 * ShowStored fills the inputs once when the window is built; Inputs reads them back for both Save
 * and TestConnection. The password takes its own path: it goes to MailPasswords under a key made
 * of login and host, and is not part of the settings written to the database. A test runs on
 * SmtpCall's worker thread and comes back through TestFinished on the GUI thread.
 */
#include "mail/ui/TFrm_MailSet.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "mail/SendMail.h"
#include "mail/ui/MailPasswords.h"
#include "mail/ui/MsgModEditor.h"
#include "mail/ui/SmtpCall.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

QLineEdit* Input(const char* objectName, QWidget* parent) {
    auto* input = new QLineEdit(parent);
    input->setObjectName(QString::fromLatin1(objectName));
    return input;
}

} // namespace

TFrm_MailSet::TFrm_MailSet(store::Database& cominfo, MailPasswords& passwords, QWidget* parent)
    : QDialog(parent), cominfo_(cominfo), passwords_(passwords), call_(new SmtpCall(this)) {
    setObjectName(QStringLiteral("TFrm_MailSet"));
    setWindowTitle(QStringLiteral("邮件发送设置"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(BuildAccountTab(), QStringLiteral("邮箱客户端设置"));
    pages_->addTab(new MsgModEditor(cominfo_, pages_), QStringLiteral("邮件模板"));
    pages_->setTabVisible(1, false); // named templates are not offered in this program
    layout->addWidget(pages_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::ApplyRole)
        ->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("退出(&Q)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnQuit"));
    // A button with ApplyRole neither accepts nor rejects the dialog, so Save is reached through
    // clicked and a check of the role. The quit button passes here too and is left to the rejected
    // signal.
    connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
        if (buttons->buttonRole(button) == QDialogButtonBox::ApplyRole) {
            Save(); // the window stays open
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrm_MailSet::reject);
    layout->addWidget(buttons);
    connect(call_, &SmtpCall::Finished, this, &TFrm_MailSet::TestFinished);
    // Needs the inputs that BuildAccountTab created, so it must follow the building of the pages.
    ShowStored();
}

QWidget* TFrm_MailSet::BuildAccountTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);

    auto* mode = new QGroupBox(QStringLiteral("发送方式"), tab);
    auto* modeLayout = new QVBoxLayout(mode);
    // The two radio buttons share the group box as parent, which makes them exclusive: checking
    // one in ShowStored clears the other, and Inputs needs to ask only rbOwn.
    rbSystem = new QRadioButton(QStringLiteral("系统自带的邮箱账号"), mode);
    rbSystem->setObjectName(QStringLiteral("rbSystem"));
    rbOwn = new QRadioButton(QStringLiteral("使用自己设置的邮箱账号（如下设置）"), mode);
    rbOwn->setObjectName(QStringLiteral("rbOwn"));
    modeLayout->addWidget(rbSystem);
    modeLayout->addWidget(rbOwn);
    layout->addWidget(mode);

    auto* server = new QGroupBox(QStringLiteral("邮箱服务器"), tab);
    auto* form = new QFormLayout(server);
    edtHost = Input("edtHost", server);
    form->addRow(QStringLiteral("邮箱服务器："), edtHost);
    spnPort = new QSpinBox(server);
    spnPort->setObjectName(QStringLiteral("spnPort"));
    spnPort->setRange(1, 65535);
    spnPort->setToolTip(QStringLiteral("25 或 587：STARTTLS 加密；465：SSL 加密"));
    form->addRow(QStringLiteral("端口："), spnPort);
    edtUser = Input("edtUser", server);
    form->addRow(QStringLiteral("邮箱登录名："), edtUser);
    edtPass = Input("edtPass", server);
    edtPass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("邮箱登录密码："), edtPass);
    chkPlain = new QCheckBox(QStringLiteral("允许不加密发送"), server);
    chkPlain->setObjectName(QStringLiteral("chkPlain"));
    chkPlain->setToolTip(QStringLiteral("服务器不支持加密连接时，密码将以明文发送"));
    form->addRow(QString(), chkPlain);
    btnTest = new QPushButton(QStringLiteral("测试连接"), server);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    connect(btnTest, &QPushButton::clicked, this, &TFrm_MailSet::TestConnection);
    form->addRow(QString(), btnTest);
    lblKeyring = new QLabel(server);
    lblKeyring->setObjectName(QStringLiteral("lblKeyring"));
    lblKeyring->setWordWrap(true);
    form->addRow(QString(), lblKeyring);
    layout->addWidget(server);

    auto* sender = new QGroupBox(QStringLiteral("邮件发件人资料"), tab);
    auto* senderForm = new QFormLayout(sender);
    edtCall = Input("edtCall", sender);
    edtCall->setText(QStringLiteral("**先生/女士"));
    senderForm->addRow(QStringLiteral("发件人称呼："), edtCall);
    layout->addWidget(sender);
    return tab;
}

void TFrm_MailSet::ShowStored() {
    const mail::TAccountSettings stored = mail::ReadAccountSettings(cominfo_);
    (stored.ownAccount ? rbOwn : rbSystem)->setChecked(true);
    edtHost->setText(FromGbk(stored.host));
    // The spin box holds its value to 1 through 65535, so a stored port of 0 would show as 1, and
    // the next Save would write 1.
    spnPort->setValue(stored.port);
    edtUser->setText(FromGbk(stored.user));
    chkPlain->setChecked(stored.allowPlain);
    // The keyring key needs both login and host. Find does not prompt, so opening the window with
    // no known password just leaves the field empty.
    if (!stored.user.empty() && !stored.host.empty()) {
        edtPass->setText(
            passwords_.Find(mail::KeyringKey(stored.user, stored.host)).value_or(QString()));
    }
}

mail::TAccountSettings TFrm_MailSet::Inputs() const {
    mail::TAccountSettings settings;
    settings.ownAccount = rbOwn->isChecked();
    // Host and login also form the keyring key, where a stray space would make a different entry,
    // so both are trimmed. The password is left out of the result; Save and TestConnection read it
    // from its field untrimmed.
    settings.host = ToGbk(edtHost->text().trimmed());
    settings.port = spnPort->value();
    settings.user = ToGbk(edtUser->text().trimmed());
    settings.allowPlain = chkPlain->isChecked();
    return settings;
}

void TFrm_MailSet::Save() {
    const mail::TAccountSettings settings = Inputs();
    // The settings are written first: if that fails, the password is not stored either, and the
    // window stays open with the inputs unchanged.
    if (!mail::WriteAccountSettings(cominfo_, settings)) {
        ErrorBox(this, QStringLiteral("邮箱设置保存失败，请查看调试日志。"));
        return;
    }
    // Removes the notice of an earlier save, which may no longer hold.
    lblKeyring->clear();
    // The order of the conditions matters: Keep runs only when login, host and password are all
    // filled in, and the notice appears only when Keep then returns false. An empty password field
    // therefore leaves a password kept earlier in place.
    if (!settings.user.empty() && !settings.host.empty() && !edtPass->text().isEmpty() &&
        !passwords_.Keep(mail::KeyringKey(settings.user, settings.host), edtPass->text())) {
        lblKeyring->setText(
            QStringLiteral("系统密钥环不可用：密码只保存在内存中，程序退出后需要重新输入。"));
    }
    InfoBox(this, QStringLiteral("设置完成!"));
}

void TFrm_MailSet::TestConnection() {
    const mail::TAccountSettings inputs = Inputs();
    // The own account is built from the inputs, so it can be tested before it is saved; the
    // built-in one is read from the database.
    mail::TMailAccount account =
        inputs.ownAccount ? mail::OwnMailAccount(inputs) : mail::BuiltInMailAccount(cominfo_);
    if (inputs.ownAccount) {
        // Taken from the field and not from MailPasswords, so that a newly typed password is the
        // one tested.
        account.password = ToGbk(edtPass->text());
    }
    // An account problem is reported at once, without starting a thread.
    if (const auto problem = mail::AccountProblem(account)) {
        InfoBox(this, QStringLiteral("连接失败，错误信息：") + FromGbk(*problem));
        return;
    }
    // SmtpCall ignores a Start while a call runs, so the button stays off until TestFinished turns
    // it on again.
    btnTest->setEnabled(false);
    // The server data is moved into the lambda because the work outlives this method and runs on
    // the worker thread, where widgets must not be touched.
    call_->Start([server = mail::SmtpServerFor(account)](const mail::TSmtpOptions& options) {
        return mail::ConnectSmtp(server, options);
    });
}

void TFrm_MailSet::TestFinished() {
    const mail::TSmtpResult& result = call_->Result();
    InfoBox(this, result.ok ? QStringLiteral("连接邮件服务器成功!")
                            : QStringLiteral("连接失败，错误信息：") + FromGbk(result.error));
    btnTest->setEnabled(true);
}

} // namespace corvane::app
