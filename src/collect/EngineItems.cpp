/*
 * Turns engine ids into run items in two passes: the rows are read in batches into a map keyed by
 * id, then the ids are walked again and an item is built from each row found. The map is needed
 * because an IN query promises no row order, while the result must follow the given ids. An id
 * given twice gives two items from the same row.
 */
#include "collect/EngineItems.h"

#include "collect/MainThread.h"
#include "engines/EngineStatus.h"
#include "store/Database.h"

#include <algorithm>
#include <unordered_map>

namespace corvane::collect {
namespace {

// Ids per query: a long list (thousands of engines in one category) is read
// in a few statements instead of one per engine.
constexpr std::size_t kIdsPerQuery = 500;

std::unordered_map<std::int64_t, store::Row> RowsById(store::Database& main,
                                                      const std::vector<std::int64_t>& ids) {
    std::unordered_map<std::int64_t, store::Row> rows;
    for (std::size_t first = 0; first < ids.size(); first += kIdsPerQuery) {
        // The last batch may be shorter: 1200 ids are read as 500, 500 and 200.
        const std::size_t count = std::min(kIdsPerQuery, ids.size() - first);
        std::string marks;
        store::SqlParams params;
        params.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            marks += i == 0 ? "?" : ", ?";
            params.emplace_back(ids[first + i]);
        }
        for (store::Row& row :
             main.Query("SELECT * FROM engine WHERE id IN (" + marks + ")", params)) {
            // Read before the row is moved from: inside the emplace call it could come too late.
            const std::int64_t id = row.Int("id");
            rows.emplace(id, std::move(row));
        }
    }
    return rows;
}

} // namespace

std::vector<EngineItem> LoadEngineItems(store::Database& main, const std::vector<std::int64_t>& ids,
                                        bool keywordEngines, std::string_view templateKey) {
    const auto rows = RowsById(main, ids);
    std::vector<EngineItem> items;
    items.reserve(ids.size());
    for (std::int64_t id : ids) {
        const auto row = rows.find(id);
        if (row == rows.end()) {
            continue;
        }
        EngineItem item;
        FillEngineRecord(row->second, item.engine, keywordEngines, templateKey);
        item.stateText = engines::EngineStatusText(item.engine.state);
        item.pagesText = PagesText(item.engine, keywordEngines);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace corvane::collect
