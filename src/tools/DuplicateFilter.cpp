/*
 * Finds values that occur more than once in cominfo, deletes all but the record with the smallest
 * id for each, and updates the engines' result counts in the main database. RunDuplicateFilter
 * collects the groups in the temporary table dup_keep, which DeleteDuplicates then consults for
 * every record. The engine counts have to be taken before the deletion, because Recount needs them
 * to know which engines to update. Grouping and deletion must use the same key expression and the
 * same scope condition.
 */
#include "tools/DuplicateFilter.h"

#include "results/CominfoColumns.h"
#include "store/Database.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <map>

namespace corvane::tools {
namespace {

// Records deleted per statement: small enough for steady progress.
constexpr std::int64_t kIdsPerStep = 20000;

// The value records are grouped by, as an SQL expression on cominfo.
std::string GroupKey(const results::CominfoColumn& column) {
    // The table name is needed because the key is also used inside a subquery on dup_keep. Null
    // and 0 fall into one group for number columns, as do null and '' for the others; "ABC" and
    // "abc" also share a group.
    const std::string qualified = "cominfo." + std::string(column.name);
    if (column.kind == results::ColumnKind::Integer ||
        column.kind == results::ColumnKind::AutoIncrement) {
        return "COALESCE(" + qualified + ", 0)";
    }
    return "LOWER(COALESCE(" + qualified + ", ''))";
}

std::map<std::int64_t, std::int64_t> EngineCounts(store::Database& cominfo,
                                                  const results::SqlCondition& scope) {
    std::map<std::int64_t, std::int64_t> counts;
    for (const store::Row& row :
         cominfo.Query("SELECT engineid, count(id) AS n FROM cominfo WHERE " + scope.sql +
                           " GROUP BY engineid",
                       scope.params)) {
        counts[row.Int("engineid")] = row.Int("n");
    }
    return counts;
}

void Report(const results::ProgressFn& progress, const std::string& text, std::int64_t done,
            std::int64_t total) {
    // An empty callback means no reporting and no way to stop. Throwing gets out of the nested
    // steps before their Commit is reached.
    if (progress && !progress(text, done, total)) {
        throw OperationStopped();
    }
}

// Deletes the newer records of every duplicate group kept in dup_keep, in
// steps over the id range; returns how many went.
std::int64_t DeleteDuplicates(store::Database& cominfo, const results::SqlCondition& scope,
                              const std::string& key, std::int64_t expected,
                              const results::ProgressFn& progress) {
    // The caller makes sure that at least one group exists, so MIN and MAX have records to work
    // on.
    const auto range = cominfo.QueryOne(
        "SELECT MIN(id) AS low, MAX(id) AS high FROM cominfo WHERE " + scope.sql, scope.params);
    // For a value that is not in dup_keep the subquery gives NULL, and "id > NULL" is not true, so
    // unique records stay. The scope is repeated here so that records outside it survive even when
    // they share a value.
    const std::string sql = "DELETE FROM cominfo WHERE id >= ? AND id < ? AND " + scope.sql +
                            " AND id > (SELECT minid FROM dup_keep WHERE dup_keep.k = " + key + ")";
    std::int64_t deleted = 0;
    // The steps are half-open ranges of ids, not numbers of records: ids 1 to 45000 take three
    // steps, starting at 1, 20001 and 40001. Gaps in the ids just make a step delete less.
    for (std::int64_t low = range->Int("low"); low <= range->Int("high"); low += kIdsPerStep) {
        store::SqlParams params{low, low + kIdsPerStep};
        // The two id limits stand before the scope condition in the statement, so its parameters
        // must follow them.
        params.insert(params.end(), scope.params.begin(), scope.params.end());
        cominfo.Exec(sql, params);
        deleted += cominfo.ChangedRows();
        Report(progress, "正在删除：" + std::to_string(deleted) + "/" + std::to_string(expected),
               deleted, expected);
    }
    return deleted;
}

void Recount(store::Database& main, const std::map<std::int64_t, std::int64_t>& before,
             const std::map<std::int64_t, std::int64_t>& after,
             const results::ProgressFn& progress) {
    store::Transaction transaction(main);
    std::int64_t done = 0;
    const auto total = static_cast<std::int64_t>(before.size());
    // The loop runs over the counts from before the deletion, because an engine left without
    // records has no row in the new ones.
    for (const auto& [engineId, count] : before) {
        // An engine whose every record went is counted as 0, not left as it was.
        const auto now = after.find(engineId);
        main.Exec("UPDATE engine SET resultcount = ? WHERE id = ?",
                  {now == after.end() ? 0 : now->second, engineId});
        ++done;
        Report(progress, "正在统计名录数量：" + std::to_string(done) + "/" + std::to_string(total),
               done, total);
    }
    transaction.Commit();
}

} // namespace

std::vector<DuplicateField> DuplicateFilterFields(store::Database& main) {
    std::vector<DuplicateField> fields;
    for (const store::Row& row : main.Query("SELECT fieldcaption, comname FROM fieldcaption "
                                            "WHERE tablename = ? ORDER BY id",
                                            {std::string("cominfo")})) {
        // Captions whose column is not found in cominfo are left out, so RunDuplicateFilter
        // accepts each column listed here.
        if (const results::CominfoColumn* column =
                results::FindCominfoColumn(row.Text("comname"))) {
            fields.push_back({row.Text("fieldcaption"), std::string(column->name)});
        }
    }
    return fields;
}

DuplicateFilterOutcome RunDuplicateFilter(store::Database& main, store::Database& cominfo,
                                          const std::string& column,
                                          const results::RecordScope& scope,
                                          const results::ProgressFn& progress) {
    // The name ends up in SQL text, so it must be a known column before GroupKey uses it.
    const results::CominfoColumn* known = results::FindCominfoColumn(column);
    if (known == nullptr) {
        throw ToolsError("no such field: " + column);
    }
    const std::string key = GroupKey(*known);
    const results::SqlCondition condition = results::ScopeCondition(main, scope);
    DuplicateFilterOutcome outcome;
    Report(progress, "正在查询重复记录", 0, 0);

    std::map<std::int64_t, std::int64_t> before;
    {
        store::Transaction transaction(cominfo);
        // Clears a table left over on this connection, which would make the CREATE fail.
        cominfo.Exec("DROP TABLE IF EXISTS dup_keep");
        cominfo.Exec(
            "CREATE TEMPORARY TABLE dup_keep (k TEXT PRIMARY KEY, minid INTEGER, n INTEGER)");
        // Records 3, 8 and 12 with the same value give one row with minid 3 and n 3. The key
        // appears twice but holds no placeholder, so the condition's parameters are bound just
        // once.
        cominfo.Exec("INSERT INTO dup_keep (k, minid, n) SELECT " + key +
                         ", MIN(id), COUNT(id) FROM cominfo WHERE " + condition.sql + " GROUP BY " +
                         key + " HAVING COUNT(id) > 1",
                     condition.params);
        const auto groups =
            cominfo.QueryOne("SELECT COUNT(*) AS g, COALESCE(SUM(n), 0) AS n FROM dup_keep");
        outcome.groups = groups->Int("g");
        if (outcome.groups > 0) {
            before = EngineCounts(cominfo, condition);
            // One record of each group stays, so the expected number is the sum of n less the
            // number of groups: groups of 3 and 2 records give 5 - 2 = 3.
            outcome.deleted = DeleteDuplicates(cominfo, condition, key,
                                               groups->Int("n") - outcome.groups, progress);
        }
        cominfo.Exec("DROP TABLE dup_keep");
        transaction.Commit();
    }
    // The counts live in the other database and get their own transaction, begun after the
    // deletions are committed. When nothing was deleted they are left alone and enginesRecounted
    // stays 0.
    if (outcome.deleted > 0) {
        Recount(main, before, EngineCounts(cominfo, condition), progress);
        outcome.enginesRecounted = static_cast<std::int64_t>(before.size());
    }
    return outcome;
}

std::string DuplicateFilterResultText(std::int64_t deleted) {
    return "共删除[" + std::to_string(deleted) + "]条重复记录";
}

} // namespace corvane::tools
