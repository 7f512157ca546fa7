/*
 * Checks deleting, pasting, moving and clearing of engines. Engine rows and their companies are
 * checked separately, because deletion leaves the companies in place while clearing removes them.
 * A target decides whether an engine ends up under a category or among the keyword engines, and
 * with that which columns a copy keeps. Unknown ids are reported by the result, not by an
 * exception.
 */
#include "engines/EngineOperations.h"

#include "EngineTestData.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

// The id must exist, since the query result is dereferenced without a check.
store::Row Engine(test::EngineDataFolder& data, std::int64_t id) {
    return *data.Main().QueryOne("select * from engine where id = ?", {id});
}

TEST(EngineOperations, DeleteKeepsTheCompanies) {
    test::EngineDataFolder data;
    data.AddEngine(3, "e", 1, 0);
    data.AddCompanies(3, 2);
    EXPECT_TRUE(DeleteEngine(data.Main(), 3));
    EXPECT_EQ(data.EngineCount(), 0);
    EXPECT_EQ(data.CompanyCount(3), 2);
    // The row is gone by now, so a second delete reports false.
    EXPECT_FALSE(DeleteEngine(data.Main(), 3));
}

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.AddEngine(3, "src 'quoted'", 1, 0);
        // Non-empty and non-zero values let the copy tests tell a carried column from a reset one.
        // The quotes in the name have to survive the copy too.
        data.Main().Exec("update engine set comname = 'A1B2C3D4E5F60718', comtel = 'tel', "
                         "tableurl = 'u1^u2', pagecs = 'pc', pagecount = 9, plid = 4, "
                         "refererbz = 1, note = 'n', cookie = 'c', bm = 2, cs1 = 'x', "
                         "sort = 5, zt = 3, resultcount = 8, wcpage = 9 where id = 3");
    }
    test::EngineDataFolder data;
};

TEST_F(PasteTest, CategoryCopyKeepsTemplatesAndCipherTextAndStartsFresh) {
    const auto id = PasteEngine(data.Main(), 3, EngineTarget{7, 0, false});
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, 4);
    const store::Row copy = Engine(data, *id);
    EXPECT_EQ(copy.Text("name"), "src 'quoted'");
    // Cipher text is copied as it stands; PasteEngine is given no key.
    EXPECT_EQ(copy.Text("comname"), "A1B2C3D4E5F60718");
    EXPECT_EQ(copy.Text("comtel"), "tel");
    EXPECT_EQ(copy.Text("tableurl"), "u1^u2");
    EXPECT_EQ(copy.Int("plid"), 4);
    EXPECT_TRUE(copy.Bool("refererbz"));
    EXPECT_EQ(copy.Int("hy"), 7);
    EXPECT_EQ(copy.Int("dq"), 0);
    EXPECT_EQ(copy.Int("bz"), 0);
    EXPECT_EQ(copy.Text("pagecs"), "");
    // A category copy keeps the 9 pages and drops pagecs; the keyword copy below does the reverse,
    // with pagecount 0 and pagecs kept.
    EXPECT_EQ(copy.Int("pagecount"), 9);
    EXPECT_TRUE(copy.Bool("zdy"));
    for (const char* column : {"sort", "zt", "resultcount", "wcpage", "bm"}) {
        EXPECT_EQ(copy.Int(column), 0) << column;
    }
    for (const char* column : {"note", "cookie", "cs1"}) {
        EXPECT_EQ(copy.Text(column), "") << column;
    }
}

TEST_F(PasteTest, KeywordCopyKeepsThePageTemplateAndRepeatsWithNewIds) {
    const auto first = PasteEngine(data.Main(), 3, EngineTarget{0, -1, true});
    const auto second = PasteEngine(data.Main(), 3, EngineTarget{0, -1, true});
    // Both must hold a value before the dereferences below.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    const store::Row copy = Engine(data, *second);
    EXPECT_EQ(copy.Int("bz"), 1);
    EXPECT_EQ(copy.Int("dq"), -1);
    EXPECT_EQ(copy.Text("pagecs"), "pc");
    EXPECT_EQ(copy.Int("pagecount"), 0);
    EXPECT_FALSE(PasteEngine(data.Main(), 99, EngineTarget{0, 1, false}));
}

TEST(EngineOperations, MoveFilesUnderTheTargetOrReportsWhyNot) {
    test::EngineDataFolder data;
    data.AddEngine(3, "e", 1, 0);
    data.AddEngine(4, "k", -1, 0, true);
    // Engine 3 already has dq 1 and hy 0, which is exactly this target.
    EXPECT_EQ(MoveEngine(data.Main(), 3, EngineTarget{0, 1, false}), MoveResult::Unchanged);
    EXPECT_EQ(MoveEngine(data.Main(), 3, EngineTarget{6, 0, false}), MoveResult::Moved);
    EXPECT_EQ(Engine(data, 3).Int("hy"), 6);
    EXPECT_EQ(Engine(data, 3).Int("dq"), 0);
    // A keyword engine cannot be moved under a category: the result names the reason and dq stays
    // at -1.
    EXPECT_EQ(MoveEngine(data.Main(), 4, EngineTarget{6, 0, false}), MoveResult::KeywordEngine);
    EXPECT_EQ(Engine(data, 4).Int("dq"), -1);
    EXPECT_EQ(MoveEngine(data.Main(), 9, EngineTarget{6, 0, false}), MoveResult::NotFound);
}

TEST(EngineOperations, ClearDataResetsCountersAndDeletesOnlyItsCompanies) {
    test::EngineDataFolder data;
    data.AddEngine(3, "category", 1, 0);
    data.AddEngine(4, "keyword", -1, 0, true);
    data.AddEngine(5, "other", 1, 0);
    data.SetCounters(3, 3, 40, 7, 12);
    data.SetCounters(4, 2, 5, 2, 9);
    data.AddCompanies(3, 2);
    data.AddCompanies(5, 1);

    EXPECT_TRUE(ClearEngineData(data.Main(), data.Cominfo(), 3));
    EXPECT_TRUE(ClearEngineData(data.Main(), data.Cominfo(), 4)); // no companies at all
    EXPECT_FALSE(ClearEngineData(data.Main(), data.Cominfo(), 99));

    const store::Row category = Engine(data, 3);
    const store::Row keyword = Engine(data, 4);
    for (const char* column : {"zt", "resultcount", "wcpage", "PageIndex"}) {
        EXPECT_EQ(category.Int(column), 0) << column;
        EXPECT_EQ(keyword.Int(column), 0) << column;
    }
    EXPECT_EQ(category.Int("pagecount"), 12);
    // Clearing puts a keyword engine's page count back to 1, from 9 here, while a category engine
    // keeps its 12.
    EXPECT_EQ(keyword.Int("pagecount"), 1);
    EXPECT_EQ(data.CompanyCount(3), 0);
    EXPECT_EQ(data.CompanyCount(5), 1);
}

TEST(EngineOperations, ResetAllClearsEveryEngineTheListShows) {
    test::EngineDataFolder data;
    data.AddEngine(3, "a", 1, 0);
    data.AddEngine(4, "b", 1, 0);
    data.AddEngine(5, "elsewhere", 2, 0);
    for (std::int64_t id : {3, 4, 5}) {
        data.SetCounters(id, 3, 10, 4, 4);
        data.AddCompanies(id, 1);
    }
    EngineFilter region;
    region.region = 1;
    // The filter picks engines 3 and 4; engine 5 in region 2 keeps its state and its company.
    EXPECT_EQ(ResetAllEngines(data.Main(), data.Cominfo(), region), 2u);
    EXPECT_EQ(Engine(data, 3).Int("zt"), 0);
    EXPECT_EQ(Engine(data, 4).Int("resultcount"), 0);
    EXPECT_EQ(Engine(data, 5).Int("zt"), 3);
    EXPECT_EQ(data.CompanyCount(3) + data.CompanyCount(4), 0);
    EXPECT_EQ(data.CompanyCount(5), 1);

    // A default filter selects nothing, so nothing is reset or deleted.
    EXPECT_EQ(ResetAllEngines(data.Main(), data.Cominfo(), EngineFilter{}), 0u);
    EXPECT_EQ(data.CompanyCount(5), 1);
}

} // namespace
} // namespace corvane::engines
