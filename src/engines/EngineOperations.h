#pragma once

#include "engines/EngineList.h"
#include "engines/EngineTarget.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::store {
class Database;
}

// Operations of the engine lists on main.jdb and, for the stored companies,
// cominfo.jdb.
namespace corvane::engines {

// Deletes the engine row; its companies stay. False when there is no such engine.
bool DeleteEngine(store::Database& main, std::int64_t id);

// Pastes a copy of the engine under the target with a new ID and returns it
// (nullopt when the source engine is gone). The company-name template is
// copied as stored, still enciphered. A keyword copy keeps the page-count
// template and starts with page count 0; a category copy keeps the page count
// and gets no page-count template. Counters, note, cookie, encoding and the
// extra templates start from their defaults.
std::optional<std::int64_t> PasteEngine(store::Database& main, std::int64_t sourceId,
                                        const EngineTarget& target);

enum class MoveResult { NotFound, KeywordEngine, Unchanged, Moved };

// Files a category engine under another category (target.keyword is ignored).
MoveResult MoveEngine(store::Database& main, std::int64_t id, const EngineTarget& target);

// Deletes the companies the engines collected.
void DeleteEngineCompanies(store::Database& cominfo, const std::vector<std::int64_t>& engineIds);

// Deletes the engine's companies and sets it back to "待搜索" with no results
// and no pages done (a keyword engine also back to page count 1). False when
// there is no such engine.
bool ClearEngineData(store::Database& main, store::Database& cominfo, std::int64_t id);

// Clears the data of every engine the filter lists; returns how many.
std::size_t ResetAllEngines(store::Database& main, store::Database& cominfo,
                            const EngineFilter& filter);

} // namespace corvane::engines
