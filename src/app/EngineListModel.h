#pragma once

#include "collect/SearchHost.h"

#include <QAbstractTableModel>

#include <map>
#include <memory>
#include <string>
#include <vector>

// An engine list (lsvYX, lsvYX2): tick box, 序号, 引擎名称, 搜索状态, 信息数量
// and 页面数量 over the engine items a run searches. The items live in a
// shared vector so a run keeps its own after the list is refilled. An engine
// another computer is searching in the shared database shows so in its
// state, with that worker in the tooltip, and cannot be ticked here.
namespace corvane::app {

class EngineListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Items = std::vector<collect::EngineItem>;
    static constexpr int kColumnCount = 5;

    EngineListModel(bool keywordList, QObject* parent = nullptr);

    bool KeywordList() const { return keywordList_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static int ColumnWidth(int column);

    // Replaces every item (in a fresh vector: a run keeps the old one).
    void SetItems(Items items);
    std::shared_ptr<Items> SharedItems() const { return items_; }
    int Count() const { return static_cast<int>(items_->size()); }
    collect::EngineItem& Item(int row) { return items_->at(static_cast<std::size_t>(row)); }
    const collect::EngineItem& Item(int row) const {
        return items_->at(static_cast<std::size_t>(row));
    }
    // The row of an engine, -1 when it is not listed.
    int RowOf(std::int64_t engineId) const;

    void Append(collect::EngineItem item);
    void Replace(int row, collect::EngineItem item);
    void Remove(int row);
    // Moves a row to the next place up or down; its number goes with it.
    void MoveRow(int from, int to);
    // Numbers the rows 1, 2, 3 ... again.
    void Renumber();
    // Ticks or unticks every row; an engine held elsewhere stays unticked.
    void SetAllTicked(bool ticked);
    // Engine id → worker of the engines other workers hold now; those rows are unticked.
    void SetHeldElsewhere(std::map<std::int64_t, std::string> held);
    bool HeldElsewhere(int row) const;
    // The item's texts or state changed (a run, a reset).
    void RowChanged(int row);
    void RowsChanged(int first, int last);

private:
    QString NumberText(int row) const;

    bool keywordList_;
    std::shared_ptr<Items> items_;
    std::vector<int> numbers_; // the 序号 of each row; it moves with the row
    std::map<std::int64_t, std::string> heldElsewhere_;
};

} // namespace corvane::app
