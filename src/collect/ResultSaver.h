#pragma once

#include "collect/ResultRow.h"
#include "collect/SearchHost.h"

#include <map>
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

// What became of the rows of one insert.
struct InsertOutcome {
    std::size_t inserted = 0;
    std::size_t duplicates = 0; // already stored for the same engine, source page and name
    std::size_t rejected = 0;   // refused by the database
    std::map<int, int> insertedByEngine;
    std::map<int, int> notInsertedByEngine; // duplicates and rejected rows
};

// Inserts the rows into cominfo in one transaction. A company already stored
// for the same engine from the same source page under the same name is not
// stored again; a row the database rejects is skipped (and reported in the
// debug log); the others commit. Throws DbError when the transaction itself
// fails (the file locked or read-only): then nothing is stored.
InsertOutcome InsertResultRows(store::Database& cominfoDb, const std::vector<ResultRow>& rows);

} // namespace corvane::collect
