/*
 * Fills a real data folder with test records and reads them back. Inserted company texts are
 * converted from UTF-8 to GBK and single values are converted back on reading, so tests can
 * compare plain UTF-8 literals. Companies and engines go into two separate databases of the same
 * store.
 */
#include "CompanyFolder.h"

#include "results/CominfoColumns.h"
#include "store/DataFolder.h"
#include "templates/GbkCodec.h"

#include <stdexcept>

namespace corvane::results::test {

// dir_ is declared before store_, so the directory exists before the store opens in it and
// outlives the store on destruction.
CompanyFolder::CompanyFolder() {
    store::OpenResult opened = store::OpenDataFolder(dir_.Path());
    if (!opened.store) {
        throw std::runtime_error("cannot create the data folder: " + opened.detail);
    }
    store_ = std::move(opened.store);
}

std::int64_t CompanyFolder::Add(const Fields& fields) {
    std::string names;
    std::string marks;
    store::SqlParams params;
    for (const auto& [column, value] : fields) {
        // The column name becomes part of the SQL text, so only names found in the column table
        // get that far; the value itself is bound.
        const CominfoColumn* known = FindCominfoColumn(column);
        if (known == nullptr) {
            throw std::invalid_argument("no column " + column);
        }
        names += names.empty() ? "" : ", ";
        names += column;
        marks += marks.empty() ? "?" : ", ?";
        // Tested before the integer branch, because std::stoll would throw on the marker text.
        if (value == kNull) {
            params.emplace_back(nullptr);
        } else if (known->kind == ColumnKind::Integer || known->kind == ColumnKind::AutoIncrement) {
            params.emplace_back(std::int64_t{std::stoll(value)});
        } else {
            params.emplace_back(Utf8ToGbk(value));
        }
    }
    Cominfo().Exec("INSERT INTO cominfo (" + names + ") VALUES (" + marks + ")", params);
    return Cominfo().LastInsertId();
}

std::vector<std::int64_t> CompanyFolder::AddMany(std::int64_t engineId, int count,
                                                 const std::string& prefix) {
    std::vector<std::int64_t> ids;
    // One transaction spans all the inserts, and Commit is reached only if every Add succeeded.
    store::Transaction transaction(Cominfo());
    for (int i = 1; i <= count; ++i) {
        ids.push_back(
            Add({{"name", prefix + std::to_string(i)}, {"engineid", std::to_string(engineId)}}));
    }
    transaction.Commit();
    return ids;
}

void CompanyFolder::AddEngine(std::int64_t id, std::int64_t region, std::int64_t industry,
                              bool keyword) {
    Main().Exec("INSERT INTO engine (id, name, dq, hy, bz) VALUES (?, ?, ?, ?, ?)",
                {id, "e" + std::to_string(id), region, industry, std::int64_t{keyword ? 1 : 0}});
}

std::vector<std::int64_t> CompanyFolder::Ids(const std::string& condition) {
    std::vector<std::int64_t> ids;
    // The order by id lets tests compare the result directly with an ascending list of ids.
    for (const store::Row& row :
         Cominfo().Query("SELECT id FROM cominfo WHERE " + condition + " ORDER BY id")) {
        ids.push_back(row.Int("id"));
    }
    return ids;
}

std::string CompanyFolder::Value(std::int64_t id, const std::string& column) {
    const auto row =
        Cominfo().QueryOne("SELECT " + column + " AS v FROM cominfo WHERE id = ?", {id});
    if (!row) {
        throw std::invalid_argument("no company " + std::to_string(id));
    }
    return row->IsNull("v") ? "<null>" : GbkToUtf8(row->Text("v"));
}

} // namespace corvane::results::test
