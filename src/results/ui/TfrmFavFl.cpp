/*
 * Asks for a folder's name and then creates the folder or renames an existing one, depending on
 * the mode. The constructor fills both inputs from the database, and accept checks them, writes
 * the change and closes the dialog only when that worked. Names are converted from GBK for display
 * and back to GBK for storing.
 */
#include "results/ui/TfrmFavFl.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "results/Favourites.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::app {

TfrmFavFl::TfrmFavFl(store::Database& cominfo, Mode mode, std::int64_t parentId,
                     std::int64_t folderId, QWidget* parent)
    : QDialog(parent), cominfo_(cominfo), mode_(mode), parentId_(parentId), folderId_(folderId) {
    setObjectName(QStringLiteral("TfrmFavFl"));
    setWindowTitle(QStringLiteral("分类"));
    auto* group = new QGroupBox(QStringLiteral("收藏夹分类"), this);
    auto* form = new QFormLayout(group);
    edtParent = new QLineEdit(group);
    edtParent->setObjectName(QStringLiteral("edtParent"));
    edtName = new QLineEdit(group);
    edtName->setObjectName(QStringLiteral("edtName"));
    form->addRow(QStringLiteral("上级分类："), edtParent);
    form->addRow(QStringLiteral("分类名称："), edtName);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmFavFl::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmFavFl::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    if (parentId_ == 0) {
        edtParent->setText(QStringLiteral("收藏夹"));
    } else if (const auto folder = results::FindFolder(cominfo_, parentId_)) {
        edtParent->setText(FromGbk(folder->Name));
    }
    if (mode_ == Mode::Edit) {
        if (const auto folder = results::FindFolder(cominfo_, folderId_)) {
            edtName->setText(FromGbk(folder->Name));
        }
    }
}

QString TfrmFavFl::FolderName() const {
    return edtName->text();
}

void TfrmFavFl::accept() {
    // Trimming serves the test alone: a name of blanks is refused, while an accepted name is
    // passed on as typed.
    if (edtName->text().trimmed().isEmpty()) {
        InfoBox(this, QStringLiteral("名称不能为空"));
        edtName->setFocus();
        return;
    }
    // The text is only tested for being blank; a new folder goes under parentId_, whatever the
    // input says.
    if (edtParent->text().trimmed().isEmpty()) {
        InfoBox(this, QStringLiteral("上级分类不能为空，请重新输入"));
        edtParent->setFocus();
        return;
    }
    try {
        if (mode_ == Mode::New) {
            // The id is taken over only when the call returns, so FolderId() gives the new folder
            // after OK and the constructor's value after a failure.
            folderId_ = results::NewFolder(cominfo_, parentId_, ToGbk(edtName->text()));
        } else {
            results::RenameFolder(cominfo_, folderId_, ToGbk(edtName->text()));
        }
    } catch (const std::exception& error) {
        InfoBox(this, FromUtf8(error.what()));
        // Leaves the dialog open with the typed name, so the user can change it and press OK
        // again.
        return;
    }
    QDialog::accept();
}

} // namespace corvane::app
