#include "results/ResultList.h"

#include <algorithm>
#include <array>

namespace corvane::results {
namespace {

constexpr std::array<ResultListColumn, kResultListColumns> kColumns = {{
    {"序号", 0, ""},           {"公司名称", 150, "name"},    {"联系电话", 100, "tel"},
    {"传真", 100, "fax"},      {"联系地址", 180, "address"}, {"邮政编码", 60, "postcode"},
    {"联系人", 100, "lxr"},    {"职务", 60, "zw"},           {"手机", 90, "mobile"},
    {"主营业务", 120, "jyfw"}, {"邮件地址", 100, "email"},   {"公司主页", 100, "url"},
    {"简介", 120, "jj"},       {"来源", 0, "notefrom"},      {"引擎ID", 0, "engineid"},
    {"流水号ID", 0, "id"},     {"附加1", 100, "cs1"},        {"附加2", 100, "cs2"},
    {"附加3", 100, "cs3"},     {"附加4", 100, "cs4"},        {"附加5", 100, "cs5"},
    {"附加6", 100, "cs6"},     {"附加7", 100, "cs7"},        {"附加8", 100, "cs8"},
}};

unsigned char UpperAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

} // namespace

std::span<const ResultListColumn> ResultListColumns() {
    return kColumns;
}

std::string PageLabel(int page, int pageCount) {
    return "第 " + std::to_string(page) + "/" + std::to_string(pageCount) + " 页";
}

std::string FoundText(std::int64_t total) {
    return "共找到 [" + std::to_string(total) + "] 条记录";
}

void SortRows(std::vector<ResultListRow>& rows, std::size_t column) {
    std::ranges::stable_sort(rows, [column](const ResultListRow& a, const ResultListRow& b) {
        return std::ranges::lexicographical_compare(
            a.cells.at(column), b.cells.at(column),
            [](char x, char y) { return UpperAscii(x) < UpperAscii(y); });
    });
}

std::string AddressToOpen(std::string_view notefrom) {
    return notefrom.starts_with("http") ? std::string(notefrom) : std::string();
}

} // namespace corvane::results
