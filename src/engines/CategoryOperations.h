#pragma once

#include "engines/EngineSort.h"

#include <cstdint>
#include <string_view>

namespace corvane::store {
class Database;
}

// New, edit and delete of region (dqb) and industry (hyb) categories.
namespace corvane::engines {

// Adds a category under `parentId` (0 for the top level) in the table of
// `kind` and returns its new ID. The name (GBK) is stored as typed. Throws
// EngineError "名称不能为空" for a blank name and "找不到该上级分类" for a
// parent that is negative or not in the table.
std::int64_t AddCategory(store::Database& main, SortKind kind, std::int64_t parentId,
                         std::string_view name);

// Renames a category; false when there is no such category. Throws
// EngineError "名称不能为空" for a blank name.
bool EditCategory(store::Database& main, SortKind kind, std::int64_t id, std::string_view name);

// Deletes the category, the engines filed directly under it and their
// companies. Sub-categories and their engines stay. False (and nothing
// deleted) for a root or a category that does not exist.
bool DeleteCategory(store::Database& main, store::Database& cominfo, SortKind kind,
                    std::int64_t id);

} // namespace corvane::engines
