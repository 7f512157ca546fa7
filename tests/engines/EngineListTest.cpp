/*
 * Checks which engines a category node shows, in what order, and what texts a row carries. A node
 * becomes a filter, the filter selects rows from the engine table, and the tests compare the ids
 * in sequence. The setup mixes region, industry and keyword engines, so a filter that is too wide
 * shows up as extra ids.
 */
#include "engines/EngineList.h"

#include "EngineTestData.h"
#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

std::vector<std::int64_t> Ids(const std::vector<EngineListRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const EngineListRow& row : rows) {
        ids.push_back(row.id);
    }
    return ids;
}

using IdList = std::vector<std::int64_t>;

class EngineListTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.AddRegion(1, "r1", 0);
        data.AddRegion(2, "r1 child", 1);
        data.AddIndustry(5, "i5", 0);
        data.AddEngine(10, "b", 1, 0);
        data.AddEngine(11, "a", 1, 0);
        data.AddEngine(12, "c", 1, 0);
        // By name alone c would come before "child engine"; sort 1 moves it behind 13 and 14 in
        // the full list.
        data.Main().Exec("update engine set sort = 1 where id = 12");
        data.AddEngine(13, "child engine", 2, 0);
        data.AddEngine(14, "industry engine", 0, 5);
        data.AddEngine(15, "keyword z", 1, 0, true);
        data.AddEngine(16, "keyword y", -1, 0, true);
    }

    std::vector<EngineListRow> ListFor(TEngineSort node, IdList taskIds = {}) {
        return FilterEngineList(data.Main(), FilterForNode(node, std::move(taskIds)));
    }

    test::EngineDataFolder data;
};

TEST_F(EngineListTest, EachNodeShowsItsOwnEnginesInSortThenNameOrder) {
    // Region 1 leaves out engine 13 of its child region and keyword engine 15, although that one
    // has region 1 too.
    EXPECT_EQ(Ids(ListFor({1, "", 0, SortKind::Region})), (IdList{11, 10, 12}));
    EXPECT_EQ(Ids(ListFor({2, "", 1, SortKind::Region})), (IdList{13}));
    EXPECT_EQ(Ids(ListFor({5, "", 0, SortKind::Industry})), (IdList{14}));
    EXPECT_EQ(Ids(ListFor({-1, "", 0, SortKind::Keyword})), (IdList{16, 15}));
    // Id 0 means no category, so engine 14, stored with region 0, must not turn up here.
    EXPECT_TRUE(ListFor({0, "", 0, SortKind::Region}).empty());
    EXPECT_TRUE(ListFor({0, "", 0, SortKind::Industry}).empty());
}

TEST_F(EngineListTest, AllEnginesListsCategoryEnginesBeforeKeywordEngines) {
    EXPECT_EQ(Ids(ListAllEngines(data.Main())), (IdList{11, 10, 13, 14, 12, 16, 15}));
}

TEST_F(EngineListTest, TheScheduledTaskNodeShowsTheTaskEngines) {
    const TEngineSort task{-2, "", 0, SortKind::ScheduledTask};
    // List order applies, not the order of the task ids, and keyword engine 15 is dropped.
    EXPECT_EQ(Ids(ListFor(task, {14, 10, 15})), (IdList{10, 14}));
    EXPECT_TRUE(ListFor(task).empty());
}

TEST_F(EngineListTest, RowsCarryStateTextCountsAndPages) {
    data.SetCounters(10, kStateSearching, 42, 3, 12);
    data.SetCounters(15, kStateDone, 7, 2, 1);
    data.SetCounters(16, kStatePaused, 0, 2, 5);

    const EngineListRow category = ListFor({1, "", 0, SortKind::Region})[1];
    EXPECT_EQ(category.name, "b");
    EXPECT_EQ(GbkToUtf8(category.stateText), "搜索中");
    EXPECT_EQ(category.resultCount, 42);
    EXPECT_EQ(category.pagesText, "3/12");

    const std::vector<EngineListRow> keyword = ListFor({-1, "", 0, SortKind::Keyword});
    EXPECT_EQ(GbkToUtf8(keyword[0].pagesText), "2/5");
    // A page count of 1 on a keyword engine is shown as unknown; 5 is shown as it is.
    EXPECT_EQ(GbkToUtf8(keyword[1].pagesText), "2/未知");
    EXPECT_EQ(GbkToUtf8(keyword[1].stateText), "搜索完成");
}

TEST(EngineStatusText, CodesAndOutOfRange) {
    EXPECT_EQ(GbkToUtf8(EngineStatusText(0)), "待搜索");
    EXPECT_EQ(GbkToUtf8(EngineStatusText(2)), "搜索暂停");
    EXPECT_EQ(EngineStatusText(4), "");
    EXPECT_EQ(EngineStatusText(-1), "");
}

} // namespace
} // namespace corvane::engines
