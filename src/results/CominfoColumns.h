#pragma once

#include <span>
#include <string_view>

// The columns of the company table cominfo, in the order of its schema. User
// input that names a column is checked against this list, never pasted into SQL.
namespace corvane::results {

enum class ColumnKind { AutoIncrement, Integer, Text, Memo, DateTime };

struct CominfoColumn {
    std::string_view name;
    ColumnKind kind;
    int width; // declared text width in characters; 0 when not a sized text
};

std::span<const CominfoColumn> CominfoColumns();

// The column of that name, compared without regard to ASCII case as SQL
// does; nullptr for anything else.
const CominfoColumn* FindCominfoColumn(std::string_view name);

// The names joined by ", " for messages ("name, lxr, ...").
std::string_view CominfoColumnNames();

} // namespace corvane::results
