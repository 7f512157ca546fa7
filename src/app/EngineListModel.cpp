/*
 * Feeds an engine table from a shared vector of items, with a parallel vector holding each row's
 * display number and a map of engines that other workers hold. Row changes touch items and numbers
 * together inside Qt's begin/end calls, so views never see the two out of step. The held map
 * overrides what a row shows and whether it can be ticked. Code that edits an item through Item()
 * must call RowChanged afterwards, because the model can't notice such a write itself.
 */
#include "app/EngineListModel.h"

#include "app/base/QtText.h"
#include "engines/EngineStatus.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace corvane::app {
namespace {

// Captions and widths are indexed by column number, so both need kColumnCount entries in the order
// that data() switches on.
constexpr std::array kCaptions{"序号", "引擎名称", "搜索状态", "信息数量", "页面数量"};
// The state column fits its longest text, "其他电脑搜索中".
constexpr std::array kWidths{50, 200, 110, 80, 80};
const QColor kSearchingColour(204, 251, 231);
const char* const kHeldElsewhereText = "其他电脑搜索中";

} // namespace

EngineListModel::EngineListModel(bool keywordList, QObject* parent)
    : QAbstractTableModel(parent), keywordList_(keywordList), items_(std::make_shared<Items>()) {}

int EngineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int EngineListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

int EngineListModel::ColumnWidth(int column) {
    return kWidths.at(static_cast<std::size_t>(column));
}

QString EngineListModel::NumberText(int row) const {
    // Right-aligned in three characters, as the list has always shown it.
    return QStringLiteral("%1").arg(numbers_[static_cast<std::size_t>(row)], 3);
}

QVariant EngineListModel::data(const QModelIndex& index, int role) const {
    // The row is checked here because a stale index may point past the end after the list has
    // shrunk; Item() would throw then.
    if (!index.isValid() || index.row() >= Count()) {
        return {};
    }
    const collect::EngineItem& item = Item(index.row());
    const auto held = heldElsewhere_.find(item.engine.id);
    // A held engine overrides just its tooltip and the state column's text. Other roles fall
    // through to the switch, so its background still follows the engine's own state.
    if (held != heldElsewhere_.end()) {
        if (role == Qt::ToolTipRole) {
            return QString::fromUtf8(kHeldElsewhereText) + QStringLiteral("：") +
                   FromGbk(held->second);
        }
        if (role == Qt::DisplayRole && index.column() == 2) {
            return QString::fromUtf8(kHeldElsewhereText);
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return NumberText(index.row());
        case 1:
            return FromGbk(item.engine.name);
        case 2:
            return FromGbk(item.stateText);
        case 3:
            return item.engine.resultCount;
        case 4:
            return FromGbk(item.pagesText);
        default:
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == 0) {
            return item.ticked ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::BackgroundRole:
        if (item.engine.state == engines::kStateSearching) {
            return kSearchingColour;
        }
        if (item.engine.state == engines::kStatePaused ||
            item.engine.state == engines::kStateDone) {
            return QGuiApplication::palette().base();
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == 3) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

// Refuses held rows here as well as in flags(), since setData can be called directly without going
// through the check box.
bool EngineListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole ||
        HeldElsewhere(index.row())) {
        return false;
    }
    Item(index.row()).ticked = value.value<Qt::CheckState>() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags EngineListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0 && !HeldElsewhere(index.row())) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant EngineListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumnCount) {
        return QString::fromUtf8(kCaptions[static_cast<std::size_t>(section)]);
    }
    return {};
}

int EngineListModel::RowOf(std::int64_t engineId) const {
    for (int row = 0; row < Count(); ++row) {
        if (Item(row).engine.id == engineId) {
            return row;
        }
    }
    return -1;
}

void EngineListModel::SetItems(Items items) {
    beginResetModel();
    // Assigns a new vector rather than clearing the old one, so a holder of SharedItems() keeps
    // its items. The numbers come afterwards because Count() reads the new vector.
    items_ = std::make_shared<Items>(std::move(items));
    numbers_.clear();
    for (int row = 1; row <= Count(); ++row) {
        numbers_.push_back(row);
    }
    endResetModel();
}

void EngineListModel::Append(collect::EngineItem item) {
    const int row = Count();
    beginInsertRows({}, row, row);
    items_->push_back(std::move(item));
    numbers_.push_back(row + 1);
    endInsertRows();
}

void EngineListModel::Replace(int row, collect::EngineItem item) {
    Item(row) = std::move(item);
    RowChanged(row);
}

// The remaining numbers stay as they were: removing the second of 1, 2, 3 leaves 1, 3 until
// Renumber is called.
void EngineListModel::Remove(int row) {
    beginRemoveRows({}, row, row);
    items_->erase(items_->begin() + row);
    numbers_.erase(numbers_.begin() + row);
    endRemoveRows();
}

// Moves by swapping, which equals a move only between neighbours. Going from row 1 to 2 announces
// destination 3, going from 2 to 1 announces destination 1. Out-of-range targets, such as moving
// the top row up, are ignored.
void EngineListModel::MoveRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) {
        return;
    }
    // beginMoveRows wants the destination before which the row lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    std::swap((*items_)[static_cast<std::size_t>(from)], (*items_)[static_cast<std::size_t>(to)]);
    std::swap(numbers_[static_cast<std::size_t>(from)], numbers_[static_cast<std::size_t>(to)]);
    endMoveRows();
}

void EngineListModel::Renumber() {
    for (int row = 0; row < Count(); ++row) {
        numbers_[static_cast<std::size_t>(row)] = row + 1;
    }
    // An empty list has no last row to build an index from, so nothing is signalled.
    if (Count() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::DisplayRole});
    }
}

void EngineListModel::SetAllTicked(bool ticked) {
    for (collect::EngineItem& item : *items_) {
        // Ticking and unticking share this expression: with ticked false every row is cleared,
        // with true the held ones stay out.
        item.ticked = ticked && !heldElsewhere_.contains(item.engine.id);
    }
    if (Count() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
    }
}

// Stores the new map before clearing ticks, because the loop tests against it. A tick lost this
// way isn't restored when the engine is released later.
void EngineListModel::SetHeldElsewhere(std::map<std::int64_t, std::string> held) {
    heldElsewhere_ = std::move(held);
    for (collect::EngineItem& item : *items_) {
        item.ticked = item.ticked && !heldElsewhere_.contains(item.engine.id);
    }
    RowsChanged(0, Count() - 1);
}

bool EngineListModel::HeldElsewhere(int row) const {
    return heldElsewhere_.contains(Item(row).engine.id);
}

void EngineListModel::RowChanged(int row) {
    RowsChanged(row, row);
}

void EngineListModel::RowsChanged(int first, int last) {
    // An empty list arrives from SetHeldElsewhere as first 0 and last -1, and stops here.
    if (first < 0 || last >= Count() || first > last) {
        return;
    }
    Q_EMIT dataChanged(index(first, 0), index(last, kColumnCount - 1));
}

} // namespace corvane::app
