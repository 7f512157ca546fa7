/*
 * Tests paging through stored companies by engine, folder and query. The tests insert records,
 * open a ResultPager on a source and compare page contents, totals and running numbers with values
 * worked out from the inserted ids. Above all they check that a page does not depend on how it was
 * reached, since one pager may be asked for its pages in different orders.
 */
#include "results/ResultPager.h"
#include "CompanyFolder.h"
#include "results/ResultsError.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

std::vector<std::int64_t> IdsOf(const ResultPage& page) {
    std::vector<std::int64_t> ids;
    for (const ResultListRow& row : page.rows) {
        ids.push_back(row.id);
    }
    return ids;
}

// With 200 rows to a page, 1001 companies fill five pages and leave one row for the sixth. No
// companies give a page count of 0, but page 1 can still be shown.
TEST(ResultPagerTest, PageCountsLabelsAndButtonsFollowTheTotal) {
    struct Case {
        int total;
        int pageCount;
        int lastPageRows;
        std::string label; // of the last page
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "第 1/0 页"},
        {200, 1, 200, "第 1/1 页"},
        {201, 2, 1, "第 2/2 页"},
        {1001, 6, 1, "第 6/6 页"},
    };
    for (const Case& c : cases) {
        // Each case gets its own data folder, so totals do not add up from one case to the next.
        test::CompanyFolder folder;
        folder.AddMany(7, c.total);
        folder.AddMany(8, 3); // another engine's companies never show
        ResultPager pager(folder.Cominfo(), ResultSource::Engine(7), 200);
        SCOPED_TRACE(c.total);
        EXPECT_EQ(pager.Total(), c.total);
        EXPECT_EQ(pager.PageCount(), c.pageCount);

        // Page 1 is valid even when the count is 0, so the first page refused is 2 for an empty
        // result and pageCount + 1 otherwise.
        const int lastPage = std::max(c.pageCount, 1);
        const ResultPage last = pager.Page(lastPage);
        EXPECT_EQ(PageLabel(last.page, last.pageCount), c.label);
        ASSERT_EQ(static_cast<int>(last.rows.size()), c.lastPageRows);
        EXPECT_FALSE(last.CanGoForward());
        EXPECT_EQ(last.CanGoBack(), c.pageCount >= 2);
        if (c.lastPageRows > 0) {
            // The first cell is the running number over the whole result and not within the page:
            // the single row on page 6 of 1001 carries 1001.
            EXPECT_EQ(last.rows.back().cells[0], std::to_string(c.total));
            EXPECT_EQ(GbkToUtf8(last.rows.back().cells[1]), "c" + std::to_string(c.total));
        }
        EXPECT_EQ(pager.Page(1).CanGoForward(), c.pageCount >= 2);
        EXPECT_THROW(pager.Page(lastPage + 1), ResultsError);
        EXPECT_THROW(pager.Page(0), ResultsError);
    }
}

// Every way of reaching a page (from the page before, from the page after,
// from the end, by a jump) gives the same rows in id order, also with ids
// missing in between.
TEST(ResultPagerTest, EveryRouteToAPageGivesTheSameRows) {
    test::CompanyFolder folder;
    const std::vector<std::int64_t> ids = folder.AddMany(3, 230);
    // Leaves holes in the ids, so a pager that worked out a page's first id from its number would
    // return the wrong rows.
    folder.Cominfo().Exec("DELETE FROM cominfo WHERE id % 7 = 0");
    const std::vector<std::int64_t> kept = folder.Ids();
    const int pageSize = 20;
    // Takes the page as a slice of all remaining ids; page 3 starts at offset 40. The expected
    // rows therefore come without any use of the pager.
    const auto expected = [&](int page) {
        const auto first = kept.begin() + (page - 1) * pageSize;
        return std::vector<std::int64_t>(first, std::min(first + pageSize, kept.end()));
    };

    ResultPager forward(folder.Cominfo(), ResultSource::Engine(3), pageSize);
    ASSERT_EQ(forward.Total(), static_cast<std::int64_t>(kept.size()));
    const int pages = forward.PageCount();
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(IdsOf(forward.Page(page)), expected(page)) << "forward " << page;
    }
    // A new pager is used so that nothing remembered from the forward pass can help; its first
    // request is for the last page.
    ResultPager backward(folder.Cominfo(), ResultSource::Engine(3), pageSize);
    for (int page = pages; page >= 1; --page) {
        EXPECT_EQ(IdsOf(backward.Page(page)), expected(page)) << "backward " << page;
    }
    for (int page = 1; page <= pages; ++page) {
        // A new pager for each page makes every request a jump with no neighbouring page visited
        // before.
        ResultPager cold(folder.Cominfo(), ResultSource::Engine(3), pageSize);
        const ResultPage shown = cold.Page(page);
        EXPECT_EQ(IdsOf(shown), expected(page)) << "jump " << page;
        // The running number has to be right after a jump too: page 3 begins with 41.
        EXPECT_EQ(shown.rows.front().cells[0], std::to_string((page - 1) * pageSize + 1));
    }
}

// Cells hold GBK text, so the Chinese ones are converted before comparing. A column that was not
// given, like the one behind cell 3, shows as empty text. fax is stored as null to make sure that
// such a record still loads.
TEST(ResultPagerTest, RowsCarryTheListColumns) {
    test::CompanyFolder folder;
    const std::int64_t id = folder.Add({{"name", "甲公司"},
                                        {"tel", "010-1"},
                                        {"notefrom", "http://x/1"},
                                        {"engineid", "4"},
                                        {"cs8", "八"},
                                        {"fax", test::CompanyFolder::kNull}});
    ResultPager pager(folder.Cominfo(), ResultSource::Engine(4), 200);
    const ResultPage page = pager.Page(1);
    ASSERT_EQ(page.rows.size(), 1u);
    const ResultListRow& row = page.rows[0];
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.cells[0], "1");
    EXPECT_EQ(GbkToUtf8(row.cells[1]), "甲公司");
    EXPECT_EQ(row.cells[2], "010-1");
    EXPECT_EQ(row.cells[3], "");
    EXPECT_EQ(row.cells[kSourceColumn], "http://x/1");
    EXPECT_EQ(row.cells[kEngineIdColumn], "4");
    EXPECT_EQ(row.cells[kRecordIdColumn], std::to_string(id));
    EXPECT_EQ(GbkToUtf8(row.cells[23]), "八");
}

TEST(ResultPagerTest, FolderAndQuerySourcesSelectTheirRows) {
    test::CompanyFolder folder;
    const std::int64_t filed = folder.Add({{"name", "a"}, {"favid", "3"}, {"engineid", "1"}});
    folder.Add({{"name", "b"}, {"favid", "0"}, {"engineid", "1"}});
    const std::int64_t quoted = folder.Add({{"name", "O'Brien 公司"}, {"engineid", "2"}});

    EXPECT_EQ(IdsOf(ResultPager(folder.Cominfo(), ResultSource::Folder(3), 200).Page(1)),
              std::vector<std::int64_t>{filed});
    // The apostrophe belongs to the bound value, so it searches as an ordinary character and
    // cannot end the SQL literal.
    SqlCondition byName;
    byName.And("name LIKE ?", {Utf8ToGbk("%'Brien%")});
    EXPECT_EQ(IdsOf(ResultPager(folder.Cominfo(), ResultSource::Query(byName), 200).Page(1)),
              std::vector<std::int64_t>{quoted});
    // A folder id without companies gives a total of 0 and no exception.
    const ResultPager empty(folder.Cominfo(), ResultSource::Folder(99), 200);
    EXPECT_EQ(empty.Total(), 0);
}

} // namespace
} // namespace corvane::results
