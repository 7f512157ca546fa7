/*
 * Adds, renames and deletes category rows of one sort kind in the main database. Adding checks the
 * parent, and deleting checks the category itself, with FindCategory before anything is written.
 * Deleting also removes the engines filed under the category and, through DeleteEngineCompanies,
 * their companies in the separate cominfo database.
 */
#include "engines/CategoryOperations.h"

#include "engines/EngineError.h"
#include "engines/EngineOperations.h"
#include "store/Database.h"

namespace corvane::engines {
namespace {

// An empty name is refused as well: the search finds no character and returns npos.
void CheckName(std::string_view name) {
    if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw EngineError("名称不能为空");
    }
}

const char* EngineColumnOf(SortKind kind) {
    return kind == SortKind::Industry ? "hy" : "dq";
}

} // namespace

std::int64_t AddCategory(store::Database& main, SortKind kind, std::int64_t parentId,
                         std::string_view name) {
    CheckName(name);
    store::Transaction transaction(main);
    // Parent 0 means the top level, so only a positive parent is looked up.
    if (parentId < 0 || (parentId > 0 && !FindCategory(main, kind, parentId))) {
        throw EngineError("找不到该上级分类");
    }
    const std::string table = CategoryTable(kind);
    const std::int64_t id = main.NextId(table);
    main.Exec("insert into " + table + " (id, name, parentid) values (?, ?, ?)",
              {id, std::string(name), parentId});
    transaction.Commit();
    return id;
}

bool EditCategory(store::Database& main, SortKind kind, std::int64_t id, std::string_view name) {
    CheckName(name);
    main.Exec(std::string("update ") + CategoryTable(kind) + " set name = ? where id = ?",
              {std::string(name), id});
    return main.ChangedRows() > 0;
}

bool DeleteCategory(store::Database& main, store::Database& cominfo, SortKind kind,
                    std::int64_t id) {
    if (id <= 0 || !FindCategory(main, kind, id)) {
        return false;
    }
    const std::string column = EngineColumnOf(kind);
    // The ids are collected before the engine rows are deleted, because those rows are what links
    // the category to its companies.
    std::vector<std::int64_t> engineIds;
    for (const store::Row& row :
         main.Query("select id from engine where " + column + " = ?", {id})) {
        engineIds.push_back(row.Int("id"));
    }
    DeleteEngineCompanies(cominfo, engineIds);
    store::Transaction transaction(main);
    main.Exec("delete from engine where " + column + " = ?", {id});
    main.Exec(std::string("delete from ") + CategoryTable(kind) + " where id = ?", {id});
    transaction.Commit();
    return true;
}

} // namespace corvane::engines
