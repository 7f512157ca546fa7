/*
 * Builds the category tree as a flat list in display order, each node carrying its depth. A fixed
 * node or root is appended first, and a builder over the rows of one table then appends that
 * root's descendants straight behind it, depth first. Both builders write to the same output
 * vector, so the order of the calls in LoadCategoryTree is the order of the nodes.
 */
#include "engines/EngineSort.h"

#include "store/Database.h"
#include "templates/GbkCodec.h"

#include <map>

namespace corvane::engines {
namespace {

TEngineSort SortFromRow(const store::Row& row, SortKind kind) {
    return TEngineSort{row.Int("id"), row.Text("name"), row.Int("parentid"), kind};
}

TEngineSort SpecialNode(std::int64_t id, const char* utf8Name, SortKind kind) {
    return TEngineSort{id, Utf8ToGbk(utf8Name), 0, kind};
}

// Appends the categories of one table below `depth`. Children are looked up
// among the table's own rows, so the order of the query does not decide
// where a row lands.
class CategoryTreeBuilder {
public:
    // rows_ is declared before visited_ and so is filled first; visited_ takes its size from the
    // member, the parameter being already moved from.
    CategoryTreeBuilder(std::vector<TEngineSort> rows, std::vector<CategoryNode>& out)
        : rows_(std::move(rows)), visited_(rows_.size(), false), out_(out) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Indexes are collected in query order, which keeps siblings in that order.
            children_[rows_[i].ParentID].push_back(i);
        }
    }

    void AddChildrenOf(std::int64_t parentId, int depth) {
        const auto it = children_.find(parentId);
        if (it == children_.end()) {
            return;
        }
        for (std::size_t index : it->second) {
            Add(index, depth);
        }
    }

    // Rows not reached from the root (missing parent, or a parent loop).
    void AddUnreachedAtTopLevel() {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Rows 5 and 6 naming each other as parent: the one earlier in the query lands at
            // depth 0, the other below it at depth 1.
            Add(i, 0);
        }
    }

private:
    void Add(std::size_t index, int depth) {
        if (visited_[index]) {
            return;
        }
        // Set before the descent, so a parent loop ends at the first row met twice.
        visited_[index] = true;
        out_.push_back(CategoryNode{rows_[index], depth});
        AddChildrenOf(rows_[index].ID, depth + 1);
    }

    std::vector<TEngineSort> rows_;
    std::vector<bool> visited_;
    std::map<std::int64_t, std::vector<std::size_t>> children_;
    std::vector<CategoryNode>& out_;
};

std::vector<TEngineSort> LoadCategoryRows(store::Database& main, SortKind kind) {
    const char* sql = kind == SortKind::Industry
                          ? "select id, name, parentid from hyb order by id desc"
                          : "select id, name, parentid from dqb order by sortid, id";
    std::vector<TEngineSort> rows;
    for (const store::Row& row : main.Query(sql)) {
        rows.push_back(SortFromRow(row, kind));
    }
    return rows;
}

} // namespace

std::vector<CategoryNode> LoadCategoryTree(store::Database& main) {
    std::vector<CategoryNode> tree;
    tree.push_back({SpecialNode(-1, "按关键字搜索", SortKind::Keyword), 0});
    tree.push_back({SpecialNode(-2, "计划任务", SortKind::ScheduledTask), 0});

    // This root and the region root share ID 0; Kind tells them apart.
    tree.push_back({SpecialNode(0, "按行业搜索", SortKind::Industry), 0});
    CategoryTreeBuilder industries(LoadCategoryRows(main, SortKind::Industry), tree);
    industries.AddChildrenOf(0, 1);

    tree.push_back({SpecialNode(0, "按地区搜索", SortKind::Region), 0});
    CategoryTreeBuilder regions(LoadCategoryRows(main, SortKind::Region), tree);
    regions.AddChildrenOf(0, 1);

    // Left until both roots are filled, since visited_ is complete only then.
    regions.AddUnreachedAtTopLevel();
    industries.AddUnreachedAtTopLevel();
    return tree;
}

const char* CategoryTable(SortKind kind) {
    return kind == SortKind::Industry ? "hyb" : "dqb";
}

std::optional<TEngineSort> FindCategory(store::Database& main, SortKind kind, std::int64_t id) {
    const std::string sql =
        std::string("select id, name, parentid from ") + CategoryTable(kind) + " where id = ?";
    const std::optional<store::Row> row = main.QueryOne(sql, {id});
    if (!row) {
        return std::nullopt;
    }
    // Reports the table that was read: a Keyword request searches dqb and comes back as Region.
    return SortFromRow(*row, kind == SortKind::Industry ? SortKind::Industry : SortKind::Region);
}

} // namespace corvane::engines
