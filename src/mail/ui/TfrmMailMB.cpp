/*
 * Edits one stored mail template, a subject and a body. The constructor builds the form and loads
 * the template from the database into the two edits; accept writes both back in one call and
 * closes the dialog only once that has succeeded. The widgets hold Unicode while the template
 * functions take and return GBK, so the text is converted on the way in and again on the way out.
 */
#include "mail/ui/TfrmMailMB.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "mail/MailTemplate.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::app {

TfrmMailMB::TfrmMailMB(store::Database& cominfo, QWidget* parent)
    : QDialog(parent), cominfo_(cominfo) {
    setObjectName(QStringLiteral("TfrmMailMB"));
    setWindowTitle(QStringLiteral("邮件模板"));
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(QStringLiteral("邮件主题："), edtTitle);
    mmoNote = new QPlainTextEdit(this);
    mmoNote->setObjectName(QStringLiteral("mmoNote"));
    form->addRow(QStringLiteral("邮件内容："), mmoNote);
    layout->addLayout(form, 1);
    layout->addWidget(new QLabel(QStringLiteral("您可以在这里插入常用变量。"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("COMPANY_NAME代表公司名称，LINKNAME代表联系人。"), this));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmMailMB::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmMailMB::reject);
    layout->addWidget(buttons);

    // A failed read is reported but does not stop the dialog from opening: both edits then stay
    // empty if ReadMailTemplate itself threw, and OK saves whatever they hold by then.
    try {
        const mail::TMailTemplate stored = mail::ReadMailTemplate(cominfo_);
        edtTitle->setText(FromGbk(stored.title));
        mmoNote->setPlainText(FromGbk(stored.body));
    } catch (const std::exception& error) {
        ErrorBox(this, QStringLiteral("邮件模板无法读取：") + FromUtf8(error.what()));
    }
}

void TfrmMailMB::accept() {
    try {
        mail::WriteMailTemplate(cominfo_, {ToGbk(edtTitle->text()), ToGbk(mmoNote->toPlainText())});
    } catch (const std::exception& error) {
        ErrorBox(this, QStringLiteral("邮件模板保存失败：") + FromUtf8(error.what()));
        // Leaving before QDialog::accept keeps the dialog open with the typed text, so the user
        // can try again or cancel.
        return;
    }
    QDialog::accept();
}

} // namespace corvane::app
