/*
 * Turns the node selected in the category tree into a filter, the filter into an SQL condition
 * with bound ids, and the matching rows into list rows with their display texts. FilterEngineList
 * and ListAllEngines share one column query and differ only in the condition and order they append
 * to it.
 */
#include "engines/EngineList.h"

#include "engines/EngineStatus.h"
#include "store/Database.h"
#include "templates/GbkCodec.h"

namespace corvane::engines {
namespace {

// The condition and the ids bound to it; empty when the filter shows nothing.
std::string FilterCondition(const EngineFilter& filter, std::vector<std::int64_t>& ids) {
    // The tests run by precedence: keyword before industry, industry before region. A keyword
    // filter ignores both categories.
    if (filter.keyword) {
        return "bz = 1";
    }
    if (filter.industry > 0) {
        ids.push_back(filter.industry);
        return "bz = 0 and hy = ?";
    }
    if (filter.region > 0) {
        ids.push_back(filter.region);
        return "bz = 0 and dq = ?";
    }
    // This region value is negative, so the test above has let it through. Without task ids the
    // filter shows nothing, which also avoids an empty "in ()".
    if (filter.region == static_cast<std::int64_t>(SortKind::ScheduledTask) &&
        !filter.taskEngineIds.empty()) {
        ids = filter.taskEngineIds;
        // One question mark per id: ids 4, 7 and 9 give "bz = 0 and id in (?, ?, ?)". The first is
        // already in the text, so the loop starts at 1.
        std::string condition = "bz = 0 and id in (?";
        for (std::size_t i = 1; i < ids.size(); ++i) {
            condition += ", ?";
        }
        return condition + ")";
    }
    return {};
}

constexpr std::string_view kRowQuery =
    "select id, name, zt, resultcount, wcpage, pagecount, bz from engine ";

EngineListRow RowFromEngine(const store::Row& engine) {
    EngineListRow row;
    row.id = engine.Int("id");
    row.name = engine.Text("name");
    row.state = static_cast<int>(engine.Int("zt"));
    row.stateText = EngineStatusText(row.state);
    row.resultCount = engine.Int("resultcount");
    row.pagesDone = engine.Int("wcpage");
    row.pageCount = engine.Int("pagecount");
    row.keyword = engine.Int("bz") == 1;
    row.pagesText = EnginePagesText(row.pagesDone, row.pageCount, row.keyword);
    return row;
}

std::vector<EngineListRow> QueryRows(store::Database& main, std::string_view rest,
                                     const store::SqlParams& params) {
    std::vector<EngineListRow> rows;
    for (const store::Row& engine :
         main.Query(std::string(kRowQuery) + std::string(rest), params)) {
        rows.push_back(RowFromEngine(engine));
    }
    return rows;
}

} // namespace

EngineFilter FilterForNode(const TEngineSort& node, std::vector<std::int64_t> taskEngineIds) {
    EngineFilter filter;
    if (node.Kind == SortKind::Keyword) {
        filter.keyword = true;
    } else if (node.Kind == SortKind::Industry) {
        filter.industry = node.ID;
    } else {
        filter.region = node.ID;
    }
    if (node.Kind == SortKind::ScheduledTask) {
        filter.taskEngineIds = std::move(taskEngineIds);
    }
    return filter;
}

// With 3 pages done, a page count of 1 gives "3/1" for a category engine but "3/未知" for a keyword
// engine; a keyword engine with 20 pages gives "3/20".
std::string EnginePagesText(std::int64_t pagesDone, std::int64_t pageCount, bool keywordEngine) {
    std::string text = std::to_string(pagesDone) + "/";
    if (keywordEngine && pageCount <= 1) {
        static const std::string kUnknown = Utf8ToGbk("未知");
        return text + kUnknown;
    }
    return text + std::to_string(pageCount);
}

std::vector<EngineListRow> FilterEngineList(store::Database& main, const EngineFilter& filter) {
    std::vector<std::int64_t> ids;
    const std::string condition = FilterCondition(filter, ids);
    // An empty condition means no engines, not all of them, so the query must not run without its
    // "where".
    if (condition.empty()) {
        return {};
    }
    const store::SqlParams params(ids.begin(), ids.end());
    return QueryRows(main, "where " + condition + " order by sort, name, id", params);
}

std::vector<EngineListRow> ListAllEngines(store::Database& main) {
    // Sorting by bz first puts the category engines, with 0, ahead of the keyword engines, with 1.
    return QueryRows(main, "order by bz, sort, name, id", {});
}

} // namespace corvane::engines
