/*
 * Builds the category dialog and stores its entry when the user confirms. ForNew and ForEdit share
 * the private constructor, and whether it got an id decides in Confirm between AddCategory and
 * EditCategory. An exception on the way becomes a message box and leaves the dialog open, so it is
 * accepted only once the database call has returned. Names are converted between the fields'
 * QString and the database's GBK.
 */
#include "app/SortDialog.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/CategoryOperations.h"
#include "engines/EngineError.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

QString ParentText(store::Database& main, engines::SortKind kind, std::int64_t parentId) {
    // Parent id 0 is the top of the tree and is not looked up; it gets a fixed title by kind. A
    // parent that is not found gives an empty text, which Confirm refuses.
    if (parentId == 0) {
        return kind == engines::SortKind::Industry ? QStringLiteral("按行业分类")
                                                   : QStringLiteral("按地区分类");
    }
    const auto parent = engines::FindCategory(main, kind, parentId);
    return parent ? FromGbk(parent->Name) : QString();
}

} // namespace

std::unique_ptr<TfrmSort> TfrmSort::ForNew(store::Database& main, engines::SortKind kind,
                                           std::int64_t parentId, QWidget* parent) {
    // The constructor is private, out of reach of make_unique, hence the plain new.
    return std::unique_ptr<TfrmSort>(new TfrmSort(main, kind, parentId, std::nullopt, parent));
}

std::unique_ptr<TfrmSort> TfrmSort::ForEdit(store::Database& main, const engines::TEngineSort& node,
                                            QWidget* parent) {
    auto dialog =
        std::unique_ptr<TfrmSort>(new TfrmSort(main, node.Kind, node.ParentID, node.ID, parent));
    // The name is read from the database, not from node; if the category is not found there, the
    // field stays empty.
    if (const auto stored = engines::FindCategory(main, node.Kind, node.ID)) {
        dialog->name_->setText(FromGbk(stored->Name));
    }
    return dialog;
}

TfrmSort::TfrmSort(store::Database& main, engines::SortKind kind, std::int64_t parentId,
                   std::optional<std::int64_t> id, QWidget* parent)
    : QDialog(parent), main_(main), kind_(kind), parentId_(parentId), editedId_(id),
      parentName_(new QLineEdit(this)), name_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfrmSort"));
    setWindowTitle(QStringLiteral("分类"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("分类信息"), this);
    auto* form = new QFormLayout(group);
    parentName_->setObjectName(QStringLiteral("parentName"));
    parentName_->setAccessibleName(QStringLiteral("上级分类"));
    parentName_->setReadOnly(true);
    parentName_->setText(ParentText(main, kind, parentId));
    name_->setObjectName(QStringLiteral("categoryName"));
    name_->setAccessibleName(QStringLiteral("分类名称"));
    form->addRow(QStringLiteral("上级分类："), parentName_);
    form->addRow(QStringLiteral("分类名称："), name_);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSort::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    name_->setFocus();
}

std::string TfrmSort::CategoryName() const {
    // Trimmed just as in Confirm's check, so a name of blanks is refused before it can be stored.
    return ToGbk(name_->text().trimmed());
}

void TfrmSort::Confirm() {
    // The field that gets the focus after a refusal. It stays the name for errors thrown by the
    // database calls too; only an empty parent changes it.
    QLineEdit* refused = name_;
    try {
        if (name_->text().trimmed().isEmpty()) {
            throw engines::EngineError("名称不能为空");
        }
        if (parentName_->text().trimmed().isEmpty()) {
            refused = parentName_;
            throw engines::EngineError("上级分类不能为空，请重新输入");
        }
        if (editedId_) {
            engines::EditCategory(main_, kind_, *editedId_, CategoryName());
            // Set after the call, so a refused edit leaves the id as it was; with this line
            // CategoryId answers in edit mode too.
            id_ = *editedId_;
        } else {
            id_ = engines::AddCategory(main_, kind_, parentId_, CategoryName());
        }
    } catch (const std::exception& error) {
        InfoBox(this, FromUtf8(error.what()));
        refused->setFocus();
        return;
    }
    accept();
}

} // namespace corvane::app
