#pragma once

#include "engines/EngineSort.h"

#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The category tree trvSort: nodes carry their TEngineSort record.
namespace corvane::app {

// Fills the tree, fully expanded, from the nodes in top-to-bottom order.
void FillCategoryTree(QTreeWidget& tree, const std::vector<engines::CategoryNode>& nodes);

std::optional<engines::TEngineSort> NodeOf(const QTreeWidgetItem* item);
// Gives the item the node's record and name.
void SetCategoryNode(QTreeWidgetItem& item, const engines::TEngineSort& node);

// The item of a node, null when the tree does not show it.
QTreeWidgetItem* FindCategoryItem(QTreeWidget& tree, std::int64_t id, engines::SortKind kind);

// A child of parent (or a top-level item when null) for a new node.
QTreeWidgetItem* AddCategoryItem(QTreeWidget& tree, QTreeWidgetItem* parent,
                                 const engines::TEngineSort& node);

// The item at a position of the fully expanded tree, counting from 0.
QTreeWidgetItem* ItemAtPosition(QTreeWidget& tree, int position);

} // namespace corvane::app
