#pragma once

#include "engines/EngineSort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

namespace corvane::engines {

// Which engines a list shows: the keyword engines, or the category engines
// filed directly under one industry or region (not under its sub-categories).
// The scheduled-task node (region -2) shows the engines named in the
// TeskEngineId setting. A root (both 0) shows nothing.
struct EngineFilter {
    std::int64_t industry = 0;
    std::int64_t region = 0;
    bool keyword = false;
    std::vector<std::int64_t> taskEngineIds;
};

// The filter a selected node applies (the keyword node shows the keyword list).
EngineFilter FilterForNode(const TEngineSort& node, std::vector<std::int64_t> taskEngineIds = {});

// One row of an engine list; texts are GBK.
struct EngineListRow {
    std::int64_t id = 0;
    std::string name;
    int state = 0;
    std::string stateText;
    std::int64_t resultCount = 0;
    std::int64_t pagesDone = 0;
    std::int64_t pageCount = 0;
    std::string pagesText;
    bool keyword = false;
};

// The page column: "done/total"; a keyword engine whose total is not above 1
// shows "done/未知" (GBK).
std::string EnginePagesText(std::int64_t pagesDone, std::int64_t pageCount, bool keywordEngine);

// The engines of a list, in the order it shows them (sort, then name).
std::vector<EngineListRow> FilterEngineList(store::Database& main, const EngineFilter& filter);

// Every engine: the category engines, then the keyword engines, each in list order.
std::vector<EngineListRow> ListAllEngines(store::Database& main);

} // namespace corvane::engines
