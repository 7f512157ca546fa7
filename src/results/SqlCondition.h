#pragma once

#include "store/Database.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A WHERE condition on cominfo with its values kept apart as bound
// parameters. Clauses are standard SQL, so another database can run them.
namespace corvane::results {

struct SqlCondition {
    std::string sql = "1=1";
    store::SqlParams params;

    // Appends " AND (clause)" with the clause's own parameters, in order.
    SqlCondition& And(std::string_view clause, store::SqlParams values = {});
    SqlCondition& And(const SqlCondition& other);
};

// "column IN (?, ?, ...)" over the ids; an empty list gives a condition no row
// meets. The column must be a fixed name of the caller, never user input.
SqlCondition ColumnIn(std::string_view column, std::span<const std::int64_t> ids);

} // namespace corvane::results
