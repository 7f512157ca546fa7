/*
 * Keeps a TEngineSort record inside each tree item, so the widget itself is the only list of
 * nodes. SetCategoryNode writes the record into data roles and NodeOf reads it back; filling,
 * adding and searching all go through this pair. Icons are set separately, because they depend on
 * whether a node has children.
 */
#include "app/CategoryTree.h"

#include "app/base/QtText.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace corvane::app {
namespace {

// Stored on column 0, from UserRole + 1 upwards, so they do not collide with Qt's own roles.
enum Role { kIdRole = Qt::UserRole + 1, kParentRole, kKindRole, kNameRole };

// Keyword and task nodes are decided first, whatever children they have. Of the others, a node
// with ID 0 gets the folder icon even when it is empty.
QIcon NodeIcon(const engines::TEngineSort& node, bool hasChildren) {
    QStyle* style = QApplication::style();
    if (node.Kind == engines::SortKind::Keyword) {
        return QIcon::fromTheme(QStringLiteral("edit-find"),
                                style->standardIcon(QStyle::SP_FileDialogContentsView));
    }
    if (node.Kind == engines::SortKind::ScheduledTask) {
        return QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                                style->standardIcon(QStyle::SP_FileDialogInfoView));
    }
    return hasChildren || node.ID == 0 ? style->standardIcon(QStyle::SP_DirIcon)
                                       : style->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

void SetCategoryNode(QTreeWidgetItem& item, const engines::TEngineSort& node) {
    item.setText(0, FromGbk(node.Name));
    item.setData(0, kIdRole, QVariant::fromValue<qlonglong>(node.ID));
    item.setData(0, kParentRole, QVariant::fromValue<qlonglong>(node.ParentID));
    item.setData(0, kKindRole, static_cast<int>(node.Kind));
    // The raw GBK bytes are kept beside the displayed text, so NodeOf returns the name unchanged
    // instead of converting it back.
    item.setData(0, kNameRole, QByteArray::fromStdString(node.Name));
}

void FillCategoryTree(QTreeWidget& tree, const std::vector<engines::CategoryNode>& nodes) {
    tree.clear();
    std::vector<QTreeWidgetItem*> path; // the last item at each depth
    for (const engines::CategoryNode& node : nodes) {
        const auto depth = static_cast<std::size_t>(node.depth);
        // For depths 0, 1, 2, 1 the last node finds path[0], the first item, as its parent. A node
        // deeper than the path reaches becomes a top-level item.
        QTreeWidgetItem* parent = depth > 0 && depth <= path.size() ? path[depth - 1] : nullptr;
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        SetCategoryNode(*item, node.sort);
        // Drops the items of finished deeper branches, so this item lands at index depth.
        path.resize(depth);
        path.push_back(item);
    }
    // A second pass, since the number of children is known only when all items are in.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        if (const auto node = NodeOf(*it)) {
            (*it)->setIcon(0, NodeIcon(*node, (*it)->childCount() > 0));
        }
    }
    tree.expandAll();
}

// Empty only for a null item. An item without the roles gives ID 0 and an empty name.
std::optional<engines::TEngineSort> NodeOf(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        return std::nullopt;
    }
    engines::TEngineSort node;
    node.ID = item->data(0, kIdRole).toLongLong();
    node.ParentID = item->data(0, kParentRole).toLongLong();
    node.Kind = static_cast<engines::SortKind>(item->data(0, kKindRole).toInt());
    node.Name = item->data(0, kNameRole).toByteArray().toStdString();
    return node;
}

QTreeWidgetItem* FindCategoryItem(QTreeWidget& tree, std::int64_t id, engines::SortKind kind) {
    const bool industry = kind == engines::SortKind::Industry;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        const auto node = NodeOf(*it);
        // Industry IDs are counted apart from the rest, so industry 7 and region 7 are different
        // nodes. ID 0 does not tell nodes apart, so there the kind must match exactly.
        if (node && node->ID == id && (node->Kind == engines::SortKind::Industry) == industry &&
            (id != 0 || node->Kind == kind)) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem* AddCategoryItem(QTreeWidget& tree, QTreeWidgetItem* parent,
                                 const engines::TEngineSort& node) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    SetCategoryNode(*item, node);
    item->setIcon(0, NodeIcon(node, false));
    if (parent != nullptr) {
        if (const auto parentNode = NodeOf(parent)) {
            // The parent may have had a leaf icon until now; it has a child from here on.
            parent->setIcon(0, NodeIcon(*parentNode, true));
        }
        parent->setExpanded(true);
    }
    return item;
}

QTreeWidgetItem* ItemAtPosition(QTreeWidget& tree, int position) {
    int at = 0;
    // The iterator goes parent first, then children, also into collapsed nodes; that equals the
    // visible rows only while everything is expanded. A negative position or one past the end
    // gives null.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it, ++at) {
        if (at == position) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace corvane::app
