/*
 * Carries out the category commands on the tree's current item. Each handler reads the item's
 * record through NodeOf, lets a dialog or a question decide, and then changes just the one item,
 * so the tree is not refilled and keeps its expansion. TableKind tells which table a node's ID
 * belongs to.
 */
#include "app/CategoryCommands.h"

#include "app/CategoryTree.h"
#include "app/MainFrm.h"
#include "app/SortDialog.h"
#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/CategoryOperations.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace corvane::app {
namespace {

// New categories go into the table of the node's tree: industries under an
// industry node, regions under every other.
engines::SortKind TableKind(const engines::TEngineSort& node) {
    return node.Kind == engines::SortKind::Industry ? engines::SortKind::Industry
                                                    : engines::SortKind::Region;
}

} // namespace

// The window is the QObject parent and so deletes this object. Its actions must already exist when
// this runs, since they are connected here.
CategoryCommands::CategoryCommands(TfrmMain& window) : QObject(&window), window_(window) {
    connect(window_.Action(Command::NewCategory), &QAction::triggered, this,
            &CategoryCommands::NewCategory);
    connect(window_.Action(Command::EditCategory), &QAction::triggered, this,
            &CategoryCommands::EditCategory);
    connect(window_.Action(Command::DeleteCategory), &QAction::triggered, this,
            &CategoryCommands::DeleteCategory);
}

void CategoryCommands::NewCategory() {
    QTreeWidgetItem* item = window_.CategoryTreeWidget()->currentItem();
    const auto node = NodeOf(item);
    if (!node) {
        return;
    }
    // No test of the ID here, unlike edit and delete: a root is a valid parent for a new category.
    const engines::SortKind kind = TableKind(*node);
    auto dialog = TfrmSort::ForNew(window_.Store().Main(), kind, node->ID, &window_);
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    // Built from the dialog only after it was accepted; the new node takes the current node's ID
    // as its parent.
    const engines::TEngineSort added{dialog->CategoryId(), dialog->CategoryName(), node->ID, kind};
    QTreeWidgetItem* child = AddCategoryItem(*window_.CategoryTreeWidget(), item, added);
    // Makes the new category current, so a following command acts on it.
    window_.CategoryTreeWidget()->setCurrentItem(child);
}

void CategoryCommands::EditCategory() {
    QTreeWidgetItem* item = window_.CategoryTreeWidget()->currentItem();
    const auto node = NodeOf(item);
    if (!node || node->ID <= 0) {
        return; // the roots and the keyword and task nodes are not categories
    }
    auto dialog = TfrmSort::ForEdit(window_.Store().Main(), *node, &window_);
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    // Starting from a copy keeps ID, parent and kind; only the name changes. The icon needs no
    // update, as it does not depend on the name.
    engines::TEngineSort renamed = *node;
    renamed.Name = dialog->CategoryName();
    SetCategoryNode(*item, renamed);
}

void CategoryCommands::DeleteCategory() {
    QTreeWidgetItem* item = window_.CategoryTreeWidget()->currentItem();
    const auto node = NodeOf(item);
    if (!node || node->ID <= 0) {
        return;
    }
    if (!AskYesNo(&window_,
                  QStringLiteral("删除分类将删除该分类下的所有引擎及公司信息, 您确定要删除吗？"))) {
        return;
    }
    // The stored data go first: if this throws, the item is still in the tree. The kind matters
    // because the ID alone does not say which table is meant.
    engines::DeleteCategory(window_.Store().Main(), window_.Store().Cominfo(), TableKind(*node),
                            node->ID);
    delete item; // with its child nodes; their rows stay in the database
}

void CategoryCommands::ShowTreeMenu(const QPoint& at) {
    QMenu menu(&window_);
    menu.addAction(window_.Action(Command::DeleteCategory));
    menu.addSeparator();
    menu.addAction(window_.Action(Command::ImportEngineList));
    menu.addAction(window_.Action(Command::ExportCategory));
    // The point is in viewport coordinates, hence the mapping through the viewport and not the
    // tree. The actions belong to the window and outlive this local menu.
    menu.exec(window_.CategoryTreeWidget()->viewport()->mapToGlobal(at));
}

} // namespace corvane::app
