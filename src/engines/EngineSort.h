#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

// The category tree: regions (table dqb) and industries (table hyb) under two
// roots, plus the keyword node and the scheduled-task node.
namespace corvane::engines {

enum class SortKind : int { Industry = 0, Region = 1, Keyword = -1, ScheduledTask = -2 };

// One node of the tree. Roots have ID 0; the keyword node ID -1, the
// scheduled-task node ID -2. Name is GBK.
struct TEngineSort {
    std::int64_t ID = 0;
    std::string Name;
    std::int64_t ParentID = 0;
    SortKind Kind = SortKind::Region;
};

struct CategoryNode {
    TEngineSort sort;
    int depth = 0; // 0 for top-level nodes
};

// The whole tree, top to bottom as it is shown fully expanded: 按关键字搜索,
// 计划任务, 按行业搜索 with its categories, 按地区搜索 with its categories.
// Regions are listed by sortid, industries by id descending. A row finds its
// parent among the rows of its own table whatever their order; a row whose
// parent is missing is shown at the top level, after the roots.
std::vector<CategoryNode> LoadCategoryTree(store::Database& main);

// The table of a category node: dqb for every kind but Industry.
const char* CategoryTable(SortKind kind);

// The region (dqb) or industry (hyb) category with this ID, if there is one.
std::optional<TEngineSort> FindCategory(store::Database& main, SortKind kind, std::int64_t id);

} // namespace corvane::engines
