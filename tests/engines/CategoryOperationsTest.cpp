/*
 * Adds, renames and deletes region and industry categories and reads the tables back with SQL to
 * see what was really stored. SortKind picks the table: Region works on dqb, Industry on hyb.
 * Parent 0 stands for the root, which has no row of its own. Each test builds its own
 * EngineDataFolder, so the ids it expects depend only on the rows it adds. Deleting also reaches
 * the engine table and the companies in the second database.
 */
#include "engines/CategoryOperations.h"

#include "EngineTestData.h"
#include "engines/EngineError.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

// The table name is joined into the SQL because a parameter can stand for a value only; the id is
// bound. The row must exist, as the result is used without a check.
std::string CategoryName(store::Database& main, const char* table, std::int64_t id) {
    return main.QueryOne(std::string("select name from ") + table + " where id = ?", {id})
        ->Text("name");
}

TEST(CategoryOperations, AddTakesTheNextIdAndStoresTheNameAsTyped) {
    test::EngineDataFolder data;
    data.AddRegion(4, "r", 0);
    // The quote shows that the name is bound and not pasted into the SQL; the outer spaces must
    // survive as well.
    const std::string name = Utf8ToGbk(" O'Brien 区 ");
    const std::int64_t id = AddCategory(data.Main(), SortKind::Region, 4, name);
    // The next id is one above the highest in the table: 4 gives 5, and the empty industry table
    // below starts at 1.
    EXPECT_EQ(id, 5);
    EXPECT_EQ(CategoryName(data.Main(), "dqb", id), name);
    EXPECT_EQ(data.Main().QueryOne("select parentid from dqb where id = 5")->Int("parentid"), 4);

    EXPECT_EQ(AddCategory(data.Main(), SortKind::Industry, 0, "i"), 1);
    EXPECT_EQ(CategoryName(data.Main(), "hyb", 1), "i");
}

TEST(CategoryOperations, AddRefusesBlankNamesAndUnknownParents) {
    test::EngineDataFolder data;
    data.AddIndustry(3, "i", 0);
    struct Case {
        std::int64_t parent;
        std::string name;
        std::string message;
    };
    // A name of white space counts as blank, although an accepted name is stored untrimmed. Parent
    // 0 is valid, so the first case can fail on its name alone.
    const Case cases[] = {
        {0, " \t", "名称不能为空"},
        {-1, "x", "找不到该上级分类"},
        {42, "x", "找不到该上级分类"},
    };
    for (const Case& c : cases) {
        try {
            AddCategory(data.Main(), SortKind::Industry, c.parent, c.name);
            ADD_FAILURE() << "accepted parent " << c.parent;
        } catch (const EngineError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // Just the row added at the start is left, so a refused call has written nothing.
    EXPECT_EQ(data.Main().QueryOne("select count(*) as n from hyb")->Int("n"), 1);
}

TEST(CategoryOperations, EditRenames) {
    test::EngineDataFolder data;
    data.AddIndustry(3, "old", 0);
    EXPECT_TRUE(EditCategory(data.Main(), SortKind::Industry, 3, "new'name"));
    EXPECT_EQ(CategoryName(data.Main(), "hyb", 3), "new'name");
    // An unknown id is reported by false, while a blank name throws.
    EXPECT_FALSE(EditCategory(data.Main(), SortKind::Industry, 4, "x"));
    EXPECT_THROW(EditCategory(data.Main(), SortKind::Industry, 3, ""), EngineError);
}

TEST(CategoryOperations, DeleteTakesItsEnginesAndCompaniesButNotSubCategories) {
    test::EngineDataFolder data;
    data.AddRegion(1, "parent", 0);
    // Region 2 lies under region 1 and has its own engine and companies, so a delete that followed
    // the tree downwards would show in the counts.
    data.AddRegion(2, "child", 1);
    data.AddEngine(10, "in parent", 1, 0);
    data.AddEngine(11, "in child", 2, 0);
    data.AddCompanies(10, 3);
    data.AddCompanies(11, 2);

    EXPECT_TRUE(DeleteCategory(data.Main(), data.Cominfo(), SortKind::Region, 1));

    EXPECT_FALSE(FindCategory(data.Main(), SortKind::Region, 1));
    EXPECT_TRUE(FindCategory(data.Main(), SortKind::Region, 2));
    EXPECT_FALSE(data.Main().QueryOne("select id from engine where id = 10"));
    EXPECT_TRUE(data.Main().QueryOne("select id from engine where id = 11"));
    EXPECT_EQ(data.CompanyCount(10), 0);
    EXPECT_EQ(data.CompanyCount(11), 2);
}

TEST(CategoryOperations, DeleteLeavesRootsAndUnknownIdsAlone) {
    test::EngineDataFolder data;
    // The engine's region is 0, the very id passed to the delete below. Without the check for the
    // root, this engine and its company would go.
    data.AddEngine(10, "filed nowhere", 0, 0);
    data.AddCompanies(10, 1);
    EXPECT_FALSE(DeleteCategory(data.Main(), data.Cominfo(), SortKind::Region, 0));
    EXPECT_FALSE(DeleteCategory(data.Main(), data.Cominfo(), SortKind::Industry, 5));
    EXPECT_EQ(data.EngineCount(), 1);
    EXPECT_EQ(data.CompanyCount(10), 1);
}

} // namespace
} // namespace corvane::engines
