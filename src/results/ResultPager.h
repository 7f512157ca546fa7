#pragma once

#include "results/ResultList.h"
#include "results/ResultSource.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace corvane::store {
class Database;
}

namespace corvane::results {

// One result cut into pages, rows in id order. Pages are found by key: a
// page next to one already shown starts after (or ends before) its ids, and
// the last page is read backwards from the end, so any page costs what its
// rows cost however large the result.
class ResultPager {
public:
    // Counts the result once; pages later come from that count.
    ResultPager(store::Database& cominfo, ResultSource source, int pageSize);

    const ResultSource& Source() const { return source_; }
    std::int64_t Total() const { return total_; }
    int PageCount() const { return pageCount_; }
    int PageSize() const { return pageSize_; }

    // Page 1 of an empty result is empty; a page below 1 or beyond the last
    // throws ResultsError.
    ResultPage Page(int page);

private:
    std::vector<ResultListRow> Fetch(std::optional<std::int64_t> afterId,
                                     std::optional<std::int64_t> beforeId, std::int64_t limit);
    // The id at this 0-based position of the result, read from the nearer end.
    std::int64_t IdAtPosition(std::int64_t position);

    store::Database& db_;
    ResultSource source_;
    SqlCondition condition_;
    int pageSize_;
    std::int64_t total_ = 0;
    int pageCount_ = 0;
    std::map<int, std::pair<std::int64_t, std::int64_t>> bounds_; // page -> first and last id
};

} // namespace corvane::results
