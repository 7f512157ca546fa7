/*
 * Changes engines in the main database and deletes the companies they collected in the other one.
 * Clearing data always takes two steps, first the companies by engine id and then the counters of
 * the engine row, whether for one engine or for a filtered list. Pasting copies a row inside the
 * database, and moving only changes its two category columns.
 */
#include "engines/EngineOperations.h"

#include "store/Database.h"

namespace corvane::engines {
namespace {

bool EngineExists(store::Database& main, std::int64_t id) {
    return main.QueryOne("select id from engine where id = ?", {id}).has_value();
}

// Column lists of a paste: copied as they are, then the kind-dependent pair.
constexpr const char* kPastedColumns =
    "name, tableurl, tabletemplate, comname, comlxr, comtel, comfax, comaddress, compostcode, "
    "comemail, comurl, jj, comzw, comjyfw, commobile, indexurl, plid, plurl, plvalue, refererbz, "
    "PageNorefererbz";

// A keyword engine falls back to page count 1, which EnginePagesText then shows as "0/未知"; a
// category engine with 20 pages keeps them and shows "0/20".
void ResetCounters(store::Database& main, std::int64_t id) {
    main.Exec("update engine set zt = 0, resultcount = 0, wcpage = 0, PageIndex = 0, "
              "pagecount = case when bz = 1 then 1 else pagecount end where id = ?",
              {id});
}

} // namespace

bool DeleteEngine(store::Database& main, std::int64_t id) {
    main.Exec("delete from engine where id = ?", {id});
    // Reads the count of the delete just run, so no other statement may come between the two.
    return main.ChangedRows() > 0;
}

// The same column list serves the insert and the select, which keeps the copied columns aligned.
// The id lookup, the new id and the insert share one transaction; when the source is gone, nothing
// has been written yet.
std::optional<std::int64_t> PasteEngine(store::Database& main, std::int64_t sourceId,
                                        const EngineTarget& target) {
    store::Transaction transaction(main);
    if (!EngineExists(main, sourceId)) {
        return std::nullopt;
    }
    const std::int64_t id = main.NextId("engine");
    // These two expressions fill pagecs and pagecount in that order, after hy, dq and bz. The
    // target decides, not the source, so a copy can change its kind.
    const std::string kindColumns =
        target.keyword ? "pagecs, 0" : "'', pagecount"; // pagecs, pagecount
    const std::string sql = std::string("insert into engine (id, ") + kPastedColumns +
                            ", hy, dq, bz, pagecs, pagecount, zdy) select ?, " + kPastedColumns +
                            ", ?, ?, ?, " + kindColumns + ", 1 from engine where id = ?";
    main.Exec(sql,
              {id, target.industry, target.region, std::int64_t{target.keyword ? 1 : 0}, sourceId});
    transaction.Commit();
    return id;
}

MoveResult MoveEngine(store::Database& main, std::int64_t id, const EngineTarget& target) {
    const std::optional<store::Row> engine =
        main.QueryOne("select hy, dq, bz from engine where id = ?", {id});
    if (!engine) {
        return MoveResult::NotFound;
    }
    // Tested before the categories are compared, so a keyword engine gives this result even when
    // the target equals its present place.
    if (engine->Int("bz") == 1) {
        return MoveResult::KeywordEngine;
    }
    if (engine->Int("hy") == target.industry && engine->Int("dq") == target.region) {
        return MoveResult::Unchanged;
    }
    main.Exec("update engine set hy = ?, dq = ? where id = ?",
              {target.industry, target.region, id});
    return MoveResult::Moved;
}

// All ids go in one transaction, so the companies of the whole list are deleted together; an empty
// list deletes nothing.
void DeleteEngineCompanies(store::Database& cominfo, const std::vector<std::int64_t>& engineIds) {
    store::Transaction transaction(cominfo);
    for (std::int64_t id : engineIds) {
        cominfo.Exec("delete from cominfo where engineid = ?", {id});
    }
    transaction.Commit();
}

bool ClearEngineData(store::Database& main, store::Database& cominfo, std::int64_t id) {
    if (!EngineExists(main, id)) {
        return false;
    }
    DeleteEngineCompanies(cominfo, {id});
    ResetCounters(main, id);
    return true;
}

std::size_t ResetAllEngines(store::Database& main, store::Database& cominfo,
                            const EngineFilter& filter) {
    // The ids are collected before anything changes, so both steps work on the same engines.
    std::vector<std::int64_t> ids;
    for (const EngineListRow& row : FilterEngineList(main, filter)) {
        ids.push_back(row.id);
    }
    DeleteEngineCompanies(cominfo, ids);
    store::Transaction transaction(main);
    for (std::int64_t id : ids) {
        ResetCounters(main, id);
    }
    transaction.Commit();
    return ids.size();
}

} // namespace corvane::engines
