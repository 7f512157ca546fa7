/*
 * Turns the flat folder list into nested tree items and finds them again by folder id.
 * FillFolderTree stores the id in each item's data, which FolderIdOf reads back and FindFolderItem
 * searches for. Item pointers last only until the next fill, so the id is what callers can keep.
 */
#include "results/ui/FolderTreeItems.h"

#include "app/base/QtText.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace corvane::app {
namespace {

constexpr int kIdRole = Qt::UserRole;

QIcon FolderIcon(int index) {
    QStyle* style = QApplication::style();
    switch (index) {
    case results::kParentFolderIcon:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case results::kUserFolderIcon:
        return style->standardIcon(QStyle::SP_DirIcon);
    default: // the folders that come with the data
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    }
}

} // namespace

void FillFolderTree(QTreeWidget& tree, const std::vector<results::FavNode>& nodes) {
    tree.clear();
    // Holds the latest item at each depth on the current branch, so a node's parent is the entry
    // one level up. Nodes must therefore come with each parent ahead of its children. For depths
    // 0, 1, 2, 1 the last node goes under the first, and the resize drops the finished deeper
    // branch.
    std::vector<QTreeWidgetItem*> lastAtDepth;
    for (const results::FavNode& node : nodes) {
        const auto depth = static_cast<std::size_t>(node.depth);
        QTreeWidgetItem* item = depth == 0 || depth > lastAtDepth.size()
                                    ? new QTreeWidgetItem(&tree)
                                    : new QTreeWidgetItem(lastAtDepth[depth - 1]);
        item->setText(0, FromGbk(node.fav.Name));
        item->setData(0, kIdRole, QVariant::fromValue<qlonglong>(node.fav.ID));
        item->setIcon(0, FolderIcon(node.icon));
        lastAtDepth.resize(depth);
        lastAtDepth.push_back(item);
    }
    tree.expandAll();
}

// An empty result means no item, which keeps it apart from a folder whose id is 0.
std::optional<std::int64_t> FolderIdOf(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        return std::nullopt;
    }
    return item->data(0, kIdRole).toLongLong();
}

QTreeWidgetItem* FindFolderItem(const QTreeWidget& tree, std::int64_t id) {
    // The iterator takes only a non-const tree; the search itself changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it) {
        if (FolderIdOf(*it) == id) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace corvane::app
