/*
 * Tests the parts of the result list that need no database: sorting rows by one column, choosing
 * which addresses may be opened, and the column captions and status texts. The two helpers build
 * rows with a single filled cell and reduce sorted rows to their ids, so an expected order reads
 * as a list of ids.
 */
#include "results/ResultList.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

ResultListRow RowWith(std::size_t column, std::string text, std::int64_t id) {
    ResultListRow row;
    row.id = id;
    row.cells[column] = std::move(text);
    return row;
}

std::vector<std::int64_t> SortedIds(std::vector<ResultListRow> rows, std::size_t column) {
    SortRows(rows, column);
    std::vector<std::int64_t> ids;
    for (const ResultListRow& row : rows) {
        ids.push_back(row.id);
    }
    return ids;
}

// The underscore shows which way case is folded: 0x5F lies after B (0x42) but before b (0x62), so
// folding to lower case would put it ahead of the letters.
TEST(ResultListTest, SortingComparesTextIgnoringLatinCaseOnly) {
    // Running numbers sort as text: "10" before "9".
    EXPECT_EQ(SortedIds({RowWith(0, "9", 1), RowWith(0, "10", 2), RowWith(0, "1", 3)}, 0),
              (std::vector<std::int64_t>{3, 2, 1}));
    // Case of a-z is ignored and equal cells keep their order; "_" (0x5F)
    // sorts after the upper-cased letters, GBK bytes after ASCII.
    EXPECT_EQ(SortedIds({RowWith(1, "b", 1), RowWith(1, "\xB0\xA1", 2), RowWith(1, "_", 3),
                         RowWith(1, "A", 4), RowWith(1, "B", 5), RowWith(1, "a", 6)},
                        1),
              (std::vector<std::int64_t>{4, 6, 1, 5, 3, 2}));
}

// An empty result means that there is nothing to open; the scheme is compared with its case.
TEST(ResultListTest, OnlyLowerCaseHttpAddressesOpen) {
    EXPECT_EQ(AddressToOpen("http://a.cn/1"), "http://a.cn/1");
    EXPECT_EQ(AddressToOpen("https://a.cn/1"), "https://a.cn/1");
    EXPECT_EQ(AddressToOpen("HTTP://a.cn/1"), "");
    EXPECT_EQ(AddressToOpen("ftp://a.cn"), "");
    EXPECT_EQ(AddressToOpen(""), "");
}

// The asserted size guards the indexing below it.
TEST(ResultListTest, ColumnsAndTexts) {
    const auto columns = ResultListColumns();
    ASSERT_EQ(columns.size(), kResultListColumns);
    EXPECT_EQ(columns[kSourceColumn].column, "notefrom");
    EXPECT_EQ(columns[kRecordIdColumn].caption, "流水号ID");
    EXPECT_EQ(columns[23].caption, "附加8");
    EXPECT_EQ(FoundText(0), "共找到 [0] 条记录");
    EXPECT_EQ(PageLabel(1, 0), "第 1/0 页");
}

} // namespace
} // namespace corvane::results
