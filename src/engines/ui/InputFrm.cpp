/*
 * Asks for one web address in a small modal dialog and does not let an empty one through. Ask
 * keeps the dialog on the stack; OK goes through Confirm, which calls accept() only when the
 * trimmed text is not empty. So exec() returns Accepted only with some text in the box, and
 * Address() reads it while the line edit still exists.
 */
#include "engines/ui/InputFrm.h"

#include "app/base/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::engines::ui {

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent), edtUrl_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("手工输入"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("请输入网站分类页面\"下一页\"的网址："), this);
    label->setBuddy(edtUrl_);
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    edtUrl_->setMinimumWidth(420);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(label);
    layout->addWidget(edtUrl_);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmInput::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmInput::Address() const {
    return edtUrl_->text().trimmed();
}

// OK is wired here instead of straight to accept(). Text made of spaces alone trims to nothing, so
// it keeps the window open and puts the focus back in the box.
void TfrmInput::Confirm() {
    if (Address().isEmpty()) {
        app::InfoBox(this, QStringLiteral("网址不能为空，请重新输入"));
        edtUrl_->setFocus();
        return;
    }
    accept();
}

QString TfrmInput::Ask(QWidget* parent) {
    TfrmInput input(parent);
    return input.exec() == QDialog::Accepted ? input.Address() : QString();
}

} // namespace corvane::engines::ui
