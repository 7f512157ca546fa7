/*
 * Lets the user pick a target category from a freshly loaded copy of the tree. Each change of node
 * runs NodeChosen, which updates the pending choice and the name field together. Confirm copies
 * the pending choice to the result and closes the dialog, so after a cancel Target stays empty.
 */
#include "app/MoveEngineDialog.h"

#include "app/CategoryTree.h"
#include "app/base/MessageBoxes.h"
#include "engines/EngineSort.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane::app {

TfrmMoveEngine::TfrmMoveEngine(store::Database& main, QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)), name_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfrmMoveEngine"));
    setWindowTitle(QStringLiteral("移动引擎"));
    auto* layout = new QVBoxLayout(this);
    tree_->setObjectName(QStringLiteral("moveTree"));
    tree_->setAccessibleName(QStringLiteral("类别"));
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_, 1);
    auto* form = new QFormLayout;
    name_->setObjectName(QStringLiteral("categoryName"));
    name_->setAccessibleName(QStringLiteral("类别名称"));
    name_->setReadOnly(true);
    form->addRow(QStringLiteral("类别名称："), name_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmMoveEngine::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &TfrmMoveEngine::NodeChosen);

    // Filled after the connections are made, so selecting the first node already runs NodeChosen
    // and brings the name field into line.
    FillCategoryTree(*tree_, engines::LoadCategoryTree(main));
    tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->setFocus();
    resize(320, 420);
}

void TfrmMoveEngine::NodeChosen() {
    const auto node = NodeOf(tree_->currentItem());
    // Both are cleared before the test, so moving from a valid category to a root does not leave
    // the old choice behind.
    chosen_.reset();
    name_->clear();
    // Only a region or industry category files an engine.
    if (!node || node->ID <= 0) {
        return;
    }
    chosen_ = engines::TargetForNode(*node, false);
    name_->setText(tree_->currentItem()->text(0));
}

void TfrmMoveEngine::Confirm() {
    // The dialog stays open on an invalid node, and target_ is not touched.
    if (name_->text().isEmpty() || !chosen_) {
        InfoBox(this, QStringLiteral("选定类别不能为空，请重新选择"));
        tree_->setFocus();
        return;
    }
    // Only here does the choice become visible to the caller; until then it may change with each
    // click.
    target_ = chosen_;
    accept();
}

} // namespace corvane::app
