/*
 * Builds WHERE conditions as text with placeholders, keeping the values in a list in the same
 * order as their question marks.
 */
#include "results/SqlCondition.h"

namespace corvane::results {

// The parentheses keep an OR inside the clause from escaping: "1=1" and "a = ? OR b = ?" give "1=1
// AND (a = ? OR b = ?)".
SqlCondition& SqlCondition::And(std::string_view clause, store::SqlParams values) {
    sql += " AND (";
    sql += clause;
    sql += ')';
    params.insert(params.end(), std::make_move_iterator(values.begin()),
                  std::make_move_iterator(values.end()));
    return *this;
}

SqlCondition& SqlCondition::And(const SqlCondition& other) {
    return And(other.sql, other.params);
}

SqlCondition ColumnIn(std::string_view column, std::span<const std::int64_t> ids) {
    SqlCondition condition;
    // "IN ()" is not standard SQL, so an empty list needs its own condition.
    if (ids.empty()) {
        condition.sql = "1=0";
        return condition;
    }
    condition.sql = std::string(column) + " IN (";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        condition.sql += i == 0 ? "?" : ", ?";
        condition.params.emplace_back(ids[i]);
    }
    condition.sql += ')';
    return condition;
}

} // namespace corvane::results
