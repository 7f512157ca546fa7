/*
 * Copies the tables listed in kTables from one store to another, one table at a time. CopyStore
 * checks the target, then CopyTable empties each target table and passes the source rows to a
 * RowWriter, which matches columns by name and counts refused rows in the shared outcome. Only a
 * DbRowError is absorbed; another exception ends the copy, and the tables committed before it stay
 * copied.
 */
#include "store/StoreCopy.h"

#include "base/DebugLog.h"

#include <limits>
#include <vector>

namespace corvane::store {
namespace {

// Rows read at once from a table with a key, which bounds the memory held; tables without one are
// read whole.
constexpr std::int64_t kBatchRows = 1000;

struct CopiedTable {
    // True when the table lives in the store's Cominfo() database, false for Main().
    bool cominfoFile;
    std::string_view name;
    std::string_view key; // the id column, empty for tables without one
};

// Every table of both files; the engine claims of running searches are not
// data and stay behind.
constexpr CopiedTable kTables[] = {
    {false, "engine", "id"},     {false, "fieldcaption", "id"}, {false, "dqb", "id"},
    {false, "hyb", "id"},        {false, "dqlist", ""},         {false, "dqdyb", ""},
    {true, "cominfo", "id"},     {true, "fav", "id"},           {true, "XTCS", ""},
    {true, "MsgMod", "modCode"}, {true, "LinkLog", "code"},     {true, "mailmb", ""},
};

Database& FileOf(DataStore& store, const CopiedTable& table) {
    return table.cominfoFile ? store.Cominfo() : store.Main();
}

std::int64_t RowCount(Database& db, std::string_view table) {
    // COUNT(*) gives one row even for an empty table, so the result is used without a check.
    return db.QueryOne("SELECT COUNT(*) AS n FROM " + QuotedIdentifier(table))->Int("n");
}

// Inserts the rows with the columns the target has; a refused row is
// counted and logged, the others go on.
class RowWriter {
public:
    RowWriter(Database& to, std::string_view table) : to_(to), table_(table) {}

    // Builds the column list, marks and values in step, so the n-th "?" belongs to the n-th
    // column. A row with id, name and old, where the target lacks old, gives two columns and "?,
    // ?".
    void Write(const Row& row, CopyOutcome& outcome) {
        std::string columns;
        std::string marks;
        SqlParams values;
        for (std::size_t i = 0; i < row.Size(); ++i) {
            if (!TargetHas(row.Name(i))) {
                continue;
            }
            columns += (columns.empty() ? "" : ", ") + QuotedIdentifier(row.Name(i));
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(row.At(i));
        }
        try {
            to_.Exec("INSERT INTO " + QuotedIdentifier(table_) + " (" + columns + ") VALUES (" +
                         marks + ")",
                     values);
            ++outcome.rows;
        } catch (const DbRowError& error) {
            ++outcome.refused;
            DebugLog("copy: a row of " + std::string(table_) + " refused: " + error.what());
        }
    }

private:
    // Each answer is remembered, so a column is looked up once per table and a missing one is
    // logged once, not for each row.
    bool TargetHas(const std::string& column) {
        for (const auto& [name, present] : known_) {
            if (name == column) {
                return present;
            }
        }
        const bool present = to_.ColumnExists(table_, column);
        if (!present) {
            DebugLog("copy: " + std::string(table_) + "." + column +
                     " left out: not in the target");
        }
        known_.emplace_back(column, present);
        return present;
    }

    Database& to_;
    // A view: the name must outlive the writer, as the literals in kTables do.
    std::string_view table_;
    std::vector<std::pair<std::string, bool>> known_;
};

void CopyTable(Database& from, Database& to, const CopiedTable& table, CopyOutcome& outcome,
               const CopyProgressFn& progress) {
    CopyProgress state{std::string(table.name), 0, RowCount(from, table.name)};
    const std::string name = QuotedIdentifier(table.name);
    Transaction transaction(to);
    // Deleting in the same transaction as the inserts means the old rows go only if the new ones
    // are committed.
    to.Exec("DELETE FROM " + name);
    RowWriter writer(to, table.name);
    if (table.key.empty()) {
        for (const Row& row : from.Query("SELECT * FROM " + name)) {
            writer.Write(row, outcome);
            ++state.done;
        }
    } else {
        const std::string key = QuotedIdentifier(table.key);
        const std::string batch = "SELECT * FROM " + name + " WHERE " + key + " > ? ORDER BY " +
                                  key + " LIMIT " + std::to_string(kBatchRows);
        // Each batch starts after the last key of the one before, so keys must be integers and
        // unique. With 2500 rows the reads return 1000, 1000, 500 and 0 rows, and the empty one
        // ends the loop. Starting at the smallest integer lets negative keys through.
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            const std::vector<Row> rows = from.Query(batch, {after});
            for (const Row& row : rows) {
                writer.Write(row, outcome);
            }
            state.done += static_cast<std::int64_t>(rows.size());
            if (rows.empty()) {
                break;
            }
            after = rows.back().Int(table.key);
            progress(state);
        }
    }
    transaction.Commit();
    // Sent once the table is committed; for tables without a key, and for empty ones, it is the
    // only report.
    progress(state);
    if (!table.key.empty()) {
        to.SyncIdentity(table.name, table.key);
    }
}

} // namespace

CopyOutcome CopyStore(DataStore& from, DataStore& to, const CopyProgressFn& progress) {
    // Only these two tables are checked. Rows in the others do not stop the copy and are replaced
    // by it.
    if (RowCount(to.Main(), "engine") > 0 || RowCount(to.Cominfo(), "cominfo") > 0) {
        throw DbError("the target already holds engines or companies; copy into a new store");
    }
    CopyOutcome outcome;
    for (const CopiedTable& table : kTables) {
        CopyTable(FileOf(from, table), FileOf(to, table), table, outcome, progress);
    }
    return outcome;
}

} // namespace corvane::store
