#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The columns and rows of the result list and the texts around it. Captions
// and messages are UTF-8; cell values are GBK like all stored text.
namespace corvane::results {

inline constexpr std::size_t kResultListColumns = 24;

struct ResultListColumn {
    std::string_view caption;
    int width;               // 0: the list's default width
    std::string_view column; // cominfo column; empty for the running number
};

// 序号, 公司名称, 联系电话, ... 流水号ID, 附加1 ... 附加8.
std::span<const ResultListColumn> ResultListColumns();

// Indexes of the columns the program itself reads.
inline constexpr std::size_t kSourceColumn = 13; // notefrom
inline constexpr std::size_t kEngineIdColumn = 14;
inline constexpr std::size_t kRecordIdColumn = 15;

struct ResultListRow {
    std::int64_t id = 0;
    std::array<std::string, kResultListColumns> cells; // cell 0: the running number
};

struct ResultPage {
    int page = 1;
    int pageCount = 0;
    int pageSize = 200;
    std::int64_t total = 0;
    std::vector<ResultListRow> rows;

    bool CanGoBack() const { return page >= 2; }
    bool CanGoForward() const { return page < pageCount; }
};

// "第 P/N 页" and "共找到 [N] 条记录".
std::string PageLabel(int page, int pageCount);
std::string FoundText(std::int64_t total);

// Sorts the rows ascending by the cell of one column, comparing bytes after
// upper-casing ASCII a-z only (running numbers too compare as text). Rows
// that compare equal keep their order.
void SortRows(std::vector<ResultListRow>& rows, std::size_t column);

// The source address a double click opens: the record's notefrom when it
// starts with "http" exactly (lower case); empty otherwise.
std::string AddressToOpen(std::string_view notefrom);

} // namespace corvane::results
