/*
 * Serves a buffer of company rows to a table view, one page at a time or whole. rows_, pageSize_
 * and page_ together decide what is shown: FirstShown and ShownRowsOf turn them into a window on
 * the buffer, and data and RowAt add the view's line to its start. Changes to the window are
 * wrapped in Qt's reset or insert calls, and PageChanged follows once the new state is in place.
 */
#include "app/base/ResultListModel.h"

#include "app/base/QtText.h"

#include <QColor>

#include <algorithm>
#include <array>

namespace corvane::app {
namespace {

struct Column {
    const char* caption;
    int width;
};

// The position here is the column number that FieldOf, Cell and the alignment in data switch on,
// so moving an entry means changing those too.
constexpr std::array<Column, 16> kColumns{{
    {"序号", 0},
    {"公司名称", 150},
    {"联系电话", 100},
    {"传真", 100},
    {"联系地址", 180},
    {"邮政编码", 60},
    {"联系人", 100},
    {"职务", 60},
    {"手机", 90},
    {"主营业务", 120},
    {"邮件地址", 100},
    {"公司主页", 100},
    {"简介", 120},
    {"来源", 0},
    {"引擎ID", 0},
    {"流水号ID", 0},
}};
constexpr int kExtraWidth = 100;
const QColor kEvenRowColour(233, 242, 252);

// Returns a reference, so columns without a text field share one static empty string that outlives
// the call. Columns 0, 14 and 15 are numbers and are handled in Cell.
const std::string& FieldOf(const collect::ResultRow& row, int column) {
    static const std::string empty;
    switch (column) {
    case 1:
        return row.name;
    case 2:
        return row.tel;
    case 3:
        return row.fax;
    case 4:
        return row.address;
    case 5:
        return row.postcode;
    case 6:
        return row.contact;
    case 7:
        return row.position;
    case 8:
        return row.mobile;
    case 9:
        return row.scope;
    case 10:
        return row.email;
    case 11:
        return row.homePage;
    case 12:
        return row.intro;
    case 13:
        return row.source;
    default:
        break;
    }
    // Column 16 reads extras[0] and column 23 reads extras[7].
    if (column >= 16 && column < 24) {
        return row.extras[static_cast<std::size_t>(column - 16)];
    }
    return empty;
}

} // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

QString ResultListModel::ColumnCaption(int column) {
    if (column >= 0 && column < static_cast<int>(kColumns.size())) {
        return QString::fromUtf8(kColumns[static_cast<std::size_t>(column)].caption);
    }
    // Column 16 gives 16 - 16 + 1, so the first extra column is "附加1".
    return QStringLiteral("附加%1").arg(column - static_cast<int>(kColumns.size()) + 1);
}

int ResultListModel::ColumnWidth(int column) {
    if (column >= 0 && column < static_cast<int>(kColumns.size())) {
        return kColumns[static_cast<std::size_t>(column)].width;
    }
    return kExtraWidth;
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : ShownRows();
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= ShownRows()) {
        return {};
    }
    const std::size_t row = FirstShown() + static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Cell(row, index.column());
    case Qt::BackgroundRole:
        // Striping follows the buffer row, not the line: with 5 rows a page, page 1 starts at row
        // 5, unshaded.
        if (row % 2 == 0) {
            return kEvenRowColour;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == 0 || index.column() == 14 || index.column() == 15) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return ColumnCaption(section);
    }
    return {};
}

QString ResultListModel::Cell(std::size_t row, int column) const {
    const ResultListRow& entry = rows_[row];
    switch (column) {
    case 0:
        return QString::number(entry.number > 0 ? entry.number
                                                : static_cast<std::int64_t>(row + 1));
    case 14:
        return QString::number(entry.company.engineId);
    case 15:
        return entry.id > 0 ? QString::number(entry.id) : QString();
    default:
        return FromGbk(FieldOf(entry.company, column));
    }
}

void ResultListModel::Clear() {
    SetRows({});
}

void ResultListModel::SetRows(std::vector<ResultListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // The old page may not exist in the new rows, so it returns to the first before the view reads
    // again.
    page_ = 0;
    endResetModel();
    Q_EMIT PageChanged(page_, PageCount());
}

void ResultListModel::Append(std::vector<ResultListRow> rows) {
    if (rows.empty()) {
        return;
    }
    const int pagesBefore = PageCount();
    // Only rows that land on the page shown become lines of the list; the
    // rows join the buffer either way.
    const int before = ShownRows();
    const int after = ShownRowsOf(rows_.size() + rows.size());
    if (after > before) {
        beginInsertRows({}, before, after - 1);
    }
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    if (after > before) {
        endInsertRows();
    }
    // A batch that stays within the last page leaves the count alone and sends no signal.
    if (PageCount() != pagesBefore) {
        Q_EMIT PageChanged(page_, PageCount());
    }
}

const ResultListRow& ResultListModel::RowAt(int line) const {
    // at() throws std::out_of_range for a line beyond the end of the buffer.
    return rows_.at(FirstShown() + static_cast<std::size_t>(line));
}

void ResultListModel::SetPageSize(int rows) {
    beginResetModel();
    pageSize_ = std::max(rows, 0);
    page_ = 0;
    endResetModel();
    Q_EMIT PageChanged(page_, PageCount());
}

void ResultListModel::SetPage(int page) {
    // PageCount is at least 1, so the upper bound never drops below 0, as std::clamp requires.
    const int clamped = std::clamp(page, 0, PageCount() - 1);
    if (clamped == page_) {
        return;
    }
    beginResetModel();
    page_ = clamped;
    endResetModel();
    Q_EMIT PageChanged(page_, PageCount());
}

int ResultListModel::PageCount() const {
    if (pageSize_ <= 0 || rows_.empty()) {
        return 1;
    }
    // Rounds up: 101 rows at 50 a page give (101 + 49) / 50 = 3.
    return static_cast<int>((rows_.size() + static_cast<std::size_t>(pageSize_) - 1) /
                            static_cast<std::size_t>(pageSize_));
}

std::size_t ResultListModel::FirstShown() const {
    return pageSize_ <= 0 ? 0
                          : static_cast<std::size_t>(page_) * static_cast<std::size_t>(pageSize_);
}

int ResultListModel::ShownRows() const {
    return ShownRowsOf(rows_.size());
}

// Takes the total as a parameter so that Append can ask about a size the buffer has not reached
// yet. Page 2 at 50 a page with 120 rows starts at 100 and shows 20.
int ResultListModel::ShownRowsOf(std::size_t total) const {
    const std::size_t first = FirstShown();
    if (first >= total) {
        return 0;
    }
    const std::size_t rest = total - first;
    const std::size_t shown =
        pageSize_ <= 0 ? rest : std::min(rest, static_cast<std::size_t>(pageSize_));
    return static_cast<int>(shown);
}

} // namespace corvane::app
