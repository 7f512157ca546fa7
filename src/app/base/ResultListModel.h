#pragma once

#include "collect/ResultRow.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

// The result list lsvResult: the rows of a running search (its buffer), or the
// stored companies a form shows. Rows are shown a page at a time when a page
// size is set, all at once otherwise.
namespace corvane::app {

struct ResultListRow {
    collect::ResultRow company; // GBK
    std::int64_t id = 0;        // 流水号ID: the row in cominfo, 0 while unsaved
    // 序号 of a stored page (it moves with its row when the page is sorted);
    // 0 numbers the row by its place in the list.
    std::int64_t number = 0;
};

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 24;

    explicit ResultListModel(QObject* parent = nullptr);

    // Captions and initial widths of the columns (0: the style's default).
    static QString ColumnCaption(int column);
    static int ColumnWidth(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void Clear();
    void SetRows(std::vector<ResultListRow> rows);
    // Adds rows at the end in one insertion (a run hands them over in batches).
    void Append(std::vector<ResultListRow> rows);

    std::size_t TotalRows() const { return rows_.size(); }
    // The row shown at a line of the list.
    const ResultListRow& RowAt(int line) const;

    // Paging: 0 shows every row. Pages count from 0.
    void SetPageSize(int rows);
    int PageSize() const { return pageSize_; }
    void SetPage(int page);
    int Page() const { return page_; }
    int PageCount() const;

Q_SIGNALS:
    void PageChanged(int page, int pageCount);

private:
    std::size_t FirstShown() const;
    int ShownRows() const;
    int ShownRowsOf(std::size_t total) const;
    QString Cell(std::size_t row, int column) const;

    std::vector<ResultListRow> rows_;
    int pageSize_ = 0;
    int page_ = 0;
};

} // namespace corvane::app
