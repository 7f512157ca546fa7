#pragma once

#include "collect/ResultRow.h"
#include "collect/SearchHost.h"

#include <vector>

namespace corvane::store {
class Database;
}

namespace corvane::collect {

// Writes the progress (zt, resultcount, wcpage, PageIndex and, for keyword
// engines with a known page count, pagecount) of every ticked engine whose
// stored values differ, in one transaction on main.jdb.
std::size_t SaveEngineProgress(store::Database& mainDb, const std::vector<EngineItem>& engines,
                               bool keywordRun);

// Inserts the rows into cominfo in one transaction; a row the database
// rejects is skipped (and reported in the debug log), the others commit.
// Returns the number of rows rejected.
std::size_t InsertResultRows(store::Database& cominfoDb, const std::vector<ResultRow>& rows);

} // namespace corvane::collect
