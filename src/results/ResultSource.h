#pragma once

#include "results/SqlCondition.h"

#include <cstdint>

namespace corvane::results {

// What the result list shows: one engine's companies, one favourites
// folder's, or those matching a query.
struct ResultSource {
    enum class Kind { Engine, Folder, Query };

    Kind kind = Kind::Engine;
    std::int64_t id = 0; // engine or folder id
    SqlCondition query;  // the condition of a query

    static ResultSource Engine(std::int64_t engineId) { return {Kind::Engine, engineId, {}}; }
    static ResultSource Folder(std::int64_t folderId) { return {Kind::Folder, folderId, {}}; }
    static ResultSource Query(SqlCondition condition) {
        return {Kind::Query, 0, std::move(condition)};
    }
};

// The condition on cominfo that selects the source's companies.
SqlCondition SourceCondition(const ResultSource& source);

} // namespace corvane::results
