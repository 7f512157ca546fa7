/*
 * Creates a data folder through OpenDataFolder and gives tests short calls to fill and count its
 * rows. Categories and engines go into the database behind Main(), companies into the one behind
 * Cominfo(). Values given by the caller are bound as parameters, so names reach the tables without
 * quoting.
 */
#include "EngineTestData.h"

#include "store/DataFolder.h"

#include <stdexcept>

namespace corvane::engines::test {

EngineDataFolder::EngineDataFolder() {
    store::OpenResult opened = store::OpenDataFolder(dir_.Path());
    // Main() and Cominfo() dereference store_ without a check, so a failed open has to stop the
    // test here.
    if (!opened.store) {
        throw std::runtime_error("test data folder not created: " + opened.detail);
    }
    store_ = std::move(opened.store);
    // Rows that come with a new folder could clash with the ids a test picks and would spoil
    // EngineCount.
    for (const char* table : {"engine", "dqb", "hyb"}) {
        Main().Exec(std::string("delete from ") + table);
    }
}

void EngineDataFolder::AddRegion(std::int64_t id, const std::string& name, std::int64_t parentId,
                                 std::int64_t sortId) {
    Main().Exec("insert into dqb (id, name, parentid, sortid) values (?, ?, ?, ?)",
                {id, name, parentId, sortId});
}

void EngineDataFolder::AddIndustry(std::int64_t id, const std::string& name,
                                   std::int64_t parentId) {
    Main().Exec("insert into hyb (id, name, parentid) values (?, ?, ?)", {id, name, parentId});
}

void EngineDataFolder::AddEngine(std::int64_t id, const std::string& name, std::int64_t region,
                                 std::int64_t industry, bool keyword) {
    Main().Exec("insert into engine (id, name, dq, hy, bz) values (?, ?, ?, ?, ?)",
                {id, name, region, industry, std::int64_t{keyword ? 1 : 0}});
}

void EngineDataFolder::SetCounters(std::int64_t id, int state, int results, int pagesDone,
                                   int pageCount) {
    // PageIndex is set to 1 whatever the arguments. An id without a row changes nothing and raises
    // no error, so AddEngine has to come first.
    Main().Exec("update engine set zt = ?, resultcount = ?, wcpage = ?, pagecount = ?, "
                "PageIndex = 1 where id = ?",
                {std::int64_t{state}, std::int64_t{results}, std::int64_t{pagesDone},
                 std::int64_t{pageCount}, id});
}

void EngineDataFolder::AddCompanies(std::int64_t engineId, int count) {
    for (int i = 0; i < count; ++i) {
        Cominfo().Exec("insert into cominfo (name, engineid) values (?, ?)",
                       {"company " + std::to_string(i), engineId});
    }
}

std::int64_t EngineDataFolder::CompanyCount(std::int64_t engineId) {
    // A count gives one row even when nothing matches, so the result can be dereferenced directly.
    return Cominfo()
        .QueryOne("select count(*) as n from cominfo where engineid = ?", {engineId})
        ->Int("n");
}

std::int64_t EngineDataFolder::EngineCount() {
    return Main().QueryOne("select count(*) as n from engine")->Int("n");
}

} // namespace corvane::engines::test
