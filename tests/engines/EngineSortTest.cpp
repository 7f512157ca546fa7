/*
 * Checks how LoadCategoryTree turns the region and industry rows of a data folder into one flat
 * list of nodes with depths, and how FindCategory looks up a single row by kind and id. The tests
 * fill a fresh EngineDataFolder and hand its main database to the function under test. Show
 * reduces the nodes to Shown values with UTF-8 names, so that whole trees can be compared and
 * printed. Order matters as much as depth, since the list shows a child only by its place after
 * its parent.
 */
#include "engines/EngineSort.h"

#include "EngineTestData.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

struct Shown {
    std::int64_t id;
    SortKind kind;
    int depth;
    std::string name; // UTF-8 for readable failures
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.id << "/" << static_cast<int>(s.kind) << "/" << s.depth << "/" << s.name;
}

std::vector<Shown> Show(const std::vector<CategoryNode>& tree) {
    std::vector<Shown> shown;
    for (const CategoryNode& node : tree) {
        shown.push_back({node.sort.ID, node.sort.Kind, node.depth, GbkToUtf8(node.sort.Name)});
    }
    return shown;
}

TEST(CategoryTree, RootsSpecialNodesAndOrderOfBothTables) {
    test::EngineDataFolder data;
    data.AddRegion(1, Utf8ToGbk("华东"), 0, 2);
    data.AddRegion(2, Utf8ToGbk("华北"), 0, 1);
    data.AddRegion(3, Utf8ToGbk("上海"), 1, 1);
    data.AddRegion(4, Utf8ToGbk("孤儿"), 99, 0); // parent row missing
    data.AddIndustry(5, Utf8ToGbk("机械"), 0);
    // Listed by id descending, so the child comes before its parent.
    data.AddIndustry(8, Utf8ToGbk("机床"), 5);
    data.AddIndustry(6, Utf8ToGbk("化工"), 0);

    // Regions follow their sort number, so 华北 with 1 stands before 华东 with 2 although its id is
    // higher. The orphan is kept, after the region tree and at depth 0.
    const std::vector<Shown> expected = {
        {-1, SortKind::Keyword, 0, "按关键字搜索"}, {-2, SortKind::ScheduledTask, 0, "计划任务"},
        {0, SortKind::Industry, 0, "按行业搜索"},   {6, SortKind::Industry, 1, "化工"},
        {5, SortKind::Industry, 1, "机械"},         {8, SortKind::Industry, 2, "机床"},
        {0, SortKind::Region, 0, "按地区搜索"},     {2, SortKind::Region, 1, "华北"},
        {1, SortKind::Region, 1, "华东"},           {3, SortKind::Region, 2, "上海"},
        {4, SortKind::Region, 0, "孤儿"},
    };
    EXPECT_EQ(Show(LoadCategoryTree(data.Main())), expected);
}

TEST(CategoryTree, WithoutIndustriesTheFourthNodeIsTheRegionRoot) {
    test::EngineDataFolder data;
    data.AddRegion(1, "r", 0);
    const std::vector<CategoryNode> tree = LoadCategoryTree(data.Main());
    // The industry root is listed even without industries, which puts the region root at index 3.
    ASSERT_GE(tree.size(), 4u);
    EXPECT_EQ(tree[3].sort.Kind, SortKind::Region);
    EXPECT_EQ(tree[3].sort.ID, 0);
}

TEST(CategoryTree, ParentLoopsStillShowEveryRow) {
    test::EngineDataFolder data;
    data.AddRegion(1, "a", 2);
    data.AddRegion(2, "b", 1);
    const std::vector<Shown> shown = Show(LoadCategoryTree(data.Main()));
    // Neither row can be reached from the root, so the pair comes last: row 1 is raised to depth 0
    // and row 2 hangs below it, each shown once.
    const std::vector<Shown> tail(shown.end() - 2, shown.end());
    EXPECT_EQ(tail,
              (std::vector<Shown>{{1, SortKind::Region, 0, "a"}, {2, SortKind::Region, 1, "b"}}));
}

TEST(CategoryTree, FindsCategoriesInTheirOwnTable) {
    test::EngineDataFolder data;
    data.AddRegion(7, "r7", 0);
    data.AddIndustry(9, "i9", 0);
    const auto region = FindCategory(data.Main(), SortKind::Region, 7);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->Name, "r7");
    EXPECT_EQ(region->Kind, SortKind::Region);
    // Id 7 exists only among the regions, so the kind has to choose the table.
    EXPECT_FALSE(FindCategory(data.Main(), SortKind::Industry, 7));
    EXPECT_TRUE(FindCategory(data.Main(), SortKind::Industry, 9));
}

} // namespace
} // namespace corvane::engines
