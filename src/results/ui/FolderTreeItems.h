#pragma once

#include "results/Favourites.h"

#include <cstdint>
#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The favourite folders as tree items: the main window's tree and the
// picker's copy of it look the same.
namespace corvane::app {

// Fills the tree, fully expanded; each item keeps its folder's id and icon.
void FillFolderTree(QTreeWidget& tree, const std::vector<results::FavNode>& nodes);
std::optional<std::int64_t> FolderIdOf(const QTreeWidgetItem* item);
QTreeWidgetItem* FindFolderItem(const QTreeWidget& tree, std::int64_t id);

} // namespace corvane::app
