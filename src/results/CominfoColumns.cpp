#include "results/CominfoColumns.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <string>

namespace corvane::results {
namespace {

constexpr std::array kColumns = {
    CominfoColumn{"id", ColumnKind::AutoIncrement, 0},
    CominfoColumn{"name", ColumnKind::Text, 30},
    CominfoColumn{"lxr", ColumnKind::Text, 16},
    CominfoColumn{"tel", ColumnKind::Text, 26},
    CominfoColumn{"fax", ColumnKind::Text, 26},
    CominfoColumn{"address", ColumnKind::Text, 100},
    CominfoColumn{"postcode", ColumnKind::Text, 10},
    CominfoColumn{"email", ColumnKind::Text, 30},
    CominfoColumn{"url", ColumnKind::Text, 200},
    CominfoColumn{"jj", ColumnKind::Memo, 0},
    CominfoColumn{"notefrom", ColumnKind::Text, 200},
    CominfoColumn{"engineid", ColumnKind::Integer, 0},
    CominfoColumn{"mobile", ColumnKind::Text, 30},
    CominfoColumn{"zw", ColumnKind::Text, 16},
    CominfoColumn{"jyfw", ColumnKind::Text, 150},
    CominfoColumn{"loaddate", ColumnKind::DateTime, 0},
    CominfoColumn{"favid", ColumnKind::Integer, 0},
    CominfoColumn{"cs1", ColumnKind::Text, 255},
    CominfoColumn{"cs2", ColumnKind::Text, 255},
    CominfoColumn{"cs3", ColumnKind::Text, 255},
    CominfoColumn{"cs4", ColumnKind::Text, 255},
    CominfoColumn{"cs5", ColumnKind::Text, 255},
    CominfoColumn{"cs6", ColumnKind::Text, 255},
    CominfoColumn{"cs7", ColumnKind::Text, 255},
    CominfoColumn{"cs8", ColumnKind::Text, 255},
    CominfoColumn{"LastExport", ColumnKind::DateTime, 0},
};

} // namespace

std::span<const CominfoColumn> CominfoColumns() {
    return kColumns;
}

const CominfoColumn* FindCominfoColumn(std::string_view name) {
    const auto found = std::ranges::find_if(
        kColumns, [name](const CominfoColumn& column) { return EqualsNoCase(column.name, name); });
    return found == kColumns.end() ? nullptr : &*found;
}

std::string_view CominfoColumnNames() {
    static const std::string names = [] {
        std::string joined;
        for (const CominfoColumn& column : kColumns) {
            joined += joined.empty() ? "" : ", ";
            joined += column.name;
        }
        return joined;
    }();
    return names;
}

} // namespace corvane::results
