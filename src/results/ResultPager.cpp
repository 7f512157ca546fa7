/*
 * Cuts the rows of cominfo that meet one condition into numbered pages. The constructor turns the
 * source into SQL and counts the matches, and that count fixes the number of pages and the rows
 * asked for on each. Page picks a starting point and Fetch reads from there in id order. The first
 * and last id of a page that was read stay in bounds_, so its neighbours can start from them.
 */
#include "results/ResultPager.h"

#include "results/ResultsError.h"
#include "store/Database.h"

#include <algorithm>

namespace corvane::results {
namespace {

// The list's columns after the running number, in list order.
std::string ListSelect() {
    std::string select = "SELECT ";
    const auto columns = ResultListColumns();
    // Column 0 is the running number, which Page fills in, so list column i is value i - 1 of a
    // stored row.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        select += i == 1 ? "" : ", ";
        select += columns[i].column;
    }
    return select + " FROM cominfo WHERE ";
}

} // namespace

// condition_ is built from the member source_, which is declared before it and so already holds
// the moved source. A page size below 1 becomes 1, which keeps the division below valid.
ResultPager::ResultPager(store::Database& cominfo, ResultSource source, int pageSize)
    : db_(cominfo), source_(std::move(source)), condition_(SourceCondition(source_)),
      pageSize_(std::max(pageSize, 1)) {
    total_ =
        db_.QueryOne("SELECT count(*) AS n FROM cominfo WHERE " + condition_.sql, condition_.params)
            ->Int("n");
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3 pages.
    pageCount_ = static_cast<int>((total_ + pageSize_ - 1) / pageSize_);
}

ResultPage ResultPager::Page(int page) {
    if (page < 1 || page > std::max(pageCount_, 1)) {
        throw ResultsError("page " + std::to_string(page) + " is beyond the last page (" +
                           std::to_string(pageCount_) + ")");
    }
    ResultPage result;
    result.page = page;
    result.pageCount = pageCount_;
    result.pageSize = pageSize_;
    result.total = total_;
    if (total_ == 0) {
        return result;
    }
    const std::int64_t start = static_cast<std::int64_t>(page - 1) * pageSize_;
    // Page 3 of 45 rows at 20 a page starts at position 40 and holds min(20, 5) = 5 rows.
    const std::int64_t rowsOnPage = std::min<std::int64_t>(pageSize_, total_ - start);
    if (page == 1) {
        result.rows = Fetch(std::nullopt, std::nullopt, rowsOnPage);
    } else if (const auto before = bounds_.find(page - 1); before != bounds_.end()) {
        result.rows = Fetch(before->second.second, std::nullopt, rowsOnPage);
    } else if (const auto after = bounds_.find(page + 1); after != bounds_.end()) {
        result.rows = Fetch(std::nullopt, after->second.first, rowsOnPage);
    } else if (page == pageCount_) {
        result.rows = Fetch(std::nullopt, std::nullopt, -rowsOnPage);
    } else {
        // No neighbour is known, so the page's first id is looked up. Fetch's lower bound is
        // exclusive, hence the - 1.
        result.rows = Fetch(IdAtPosition(start) - 1, std::nullopt, rowsOnPage);
    }
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        result.rows[i].cells[0] = std::to_string(start + static_cast<std::int64_t>(i) + 1);
    }
    if (!result.rows.empty()) {
        bounds_[page] = {result.rows.front().id, result.rows.back().id};
    }
    return result;
}

// A negative limit without bounds reads that many rows from the end.
std::vector<ResultListRow> ResultPager::Fetch(std::optional<std::int64_t> afterId,
                                              std::optional<std::int64_t> beforeId,
                                              std::int64_t limit) {
    // Reading up to a bound has to sort descending, or LIMIT would take the first rows of the
    // result instead of those next to the bound. The rows are reversed afterwards to restore id
    // order.
    const bool backwards = beforeId.has_value() || limit < 0;
    std::string sql = ListSelect() + condition_.sql;
    store::SqlParams params = condition_.params;
    if (afterId) {
        sql += " AND id > ?";
        params.emplace_back(*afterId);
    }
    if (beforeId) {
        sql += " AND id < ?";
        params.emplace_back(*beforeId);
    }
    sql += backwards ? " ORDER BY id DESC LIMIT ?" : " ORDER BY id LIMIT ?";
    params.emplace_back(limit < 0 ? -limit : limit);

    std::vector<ResultListRow> rows;
    for (const store::Row& stored : db_.Query(sql, params)) {
        ResultListRow& row = rows.emplace_back();
        for (std::size_t i = 1; i < kResultListColumns; ++i) {
            row.cells[i] = store::ValueText(stored.At(i - 1));
        }
        row.id = stored.Int("id");
    }
    if (backwards) {
        std::ranges::reverse(rows);
    }
    return rows;
}

std::int64_t ResultPager::IdAtPosition(std::int64_t position) {
    // Of 100 rows, position 60 is past 50 and is read from the end at offset 100 - 1 - 60 = 39.
    const bool fromEnd = position > total_ / 2;
    const std::string sql = "SELECT id FROM cominfo WHERE " + condition_.sql +
                            (fromEnd ? " ORDER BY id DESC" : " ORDER BY id") + " LIMIT 1 OFFSET ?";
    store::SqlParams params = condition_.params;
    params.emplace_back(fromEnd ? total_ - 1 - position : position);
    const auto row = db_.QueryOne(sql, params);
    if (!row) {
        throw ResultsError("the result changed while it was shown; show it again");
    }
    return row->Int("id");
}

} // namespace corvane::results
