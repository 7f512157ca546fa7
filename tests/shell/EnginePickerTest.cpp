/*
 * Checks the rows the engine picker offers and the id list made from the ticked ones. The fixture
 * replaces the engines of a new data folder with four known ones, whose sort fields are chosen so
 * that each level of the order matters. Ticks are matched to rows by position, so they belong to
 * the same row list that PickerEngines returned.
 */
#include "shell/EnginePicker.h"

#include "store/DataFolder.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

class EnginePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        opened = store::OpenDataFolder(dir.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        // Clears the table first, so that the exact id lists below hold whatever a new folder
        // brings along.
        main().Exec("DELETE FROM engine");
        // id, name, bz, dq, hy: the picker orders by keyword flag, region, industry.
        const std::tuple<int, const char*, int, int, int> engines[] = {
            {1, "关键甲", 1, -1, 0},
            {2, "地区乙", 0, 5, 0},
            {3, "行业丙", 0, 0, 9},
            {4, "地区丁", 0, 2, 0},
        };
        for (const auto& [id, name, bz, dq, hy] : engines) {
            // Names are stored as GBK, hence the conversion here and back in the test. The counts
            // follow from the id: engine 3 has 30 pages and 300 results.
            main().Exec("INSERT INTO engine(id, name, bz, dq, hy, pagecount, resultcount) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?)",
                        {std::int64_t{id}, Utf8ToGbk(name), std::int64_t{bz}, std::int64_t{dq},
                         std::int64_t{hy}, std::int64_t{id * 10}, std::int64_t{id * 100}});
        }
    }

    store::Database& main() { return opened.store->Main(); }

    static std::vector<std::int64_t> Ids(const std::vector<PickerEngine>& rows) {
        std::vector<std::int64_t> ids;
        for (const PickerEngine& row : rows) {
            ids.push_back(row.id);
        }
        return ids;
    }

    // Declared before the store, so it is destroyed after it: the databases are closed by the time
    // the folder goes.
    test::TempDir dir;
    store::OpenResult opened;
};

TEST_F(EnginePickerTest, ListsEveryEngineInPickerOrderWithItsCounts) {
    const auto rows = PickerEngines(main());
    // Engine 1 has the lowest dq, -1, yet comes last because bz is compared first. The others
    // share bz 0 and follow dq: 0, 2, 5.
    EXPECT_EQ(Ids(rows), (std::vector<std::int64_t>{3, 4, 2, 1}));
    EXPECT_EQ(GbkToUtf8(rows[0].name), "行业丙");
    EXPECT_EQ(rows[0].pageCount, 30);
    EXPECT_EQ(rows[0].resultCount, 300);
}

TEST_F(EnginePickerTest, IdListShowsEachNamedEngineOnce) {
    // The repeated 4 gives one row, the unknown 99 gives none, and the rows come in picker order,
    // not in that of the text.
    EXPECT_EQ(Ids(EnginesInIdList(main(), "1,4,4,99")), (std::vector<std::int64_t>{4, 1}));
    EXPECT_TRUE(EnginesInIdList(main(), "").empty());
    EXPECT_TRUE(EnginesInIdList(main(), "x,y").empty());
}

TEST_F(EnginePickerTest, TickedRowsComeBackInListOrder) {
    const auto rows = PickerEngines(main());
    // The rows are 3, 4, 2, 1, so ticks at positions 0 and 2 give "3,2".
    EXPECT_EQ(JoinTickedIds(rows, {true, false, true, false}), "3,2");
    EXPECT_EQ(JoinTickedIds(rows, {false, false, false, false}), "");
    EXPECT_EQ(JoinTickedIds({}, {}), "");
    // Numbers are padded with blanks to three places; longer ones are not cut.
    EXPECT_EQ(PickerRowNumber(7), "  7");
    EXPECT_EQ(PickerRowNumber(1234), "1234");
}

} // namespace
} // namespace corvane::shell
