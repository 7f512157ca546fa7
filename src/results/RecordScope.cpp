#include "results/RecordScope.h"

#include "store/Database.h"

#include <charconv>

namespace corvane::results {
namespace {

std::vector<std::int64_t> EngineIdsWhere(store::Database& main, std::string_view condition,
                                         std::int64_t value) {
    std::vector<std::int64_t> ids;
    for (const store::Row& row : main.Query(
             "SELECT id FROM engine WHERE " + std::string(condition) + " ORDER BY id", {value})) {
        ids.push_back(row.Int("id"));
    }
    return ids;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::vector<std::int64_t>> CategoryEngineIds(store::Database& main,
                                                           const RecordScope& scope) {
    if (scope.regionId > 0) {
        return EngineIdsWhere(main, "dq = ?", scope.regionId);
    }
    if (scope.industryId > 0) {
        return EngineIdsWhere(main, "hy = ?", scope.industryId);
    }
    if (scope.regionId == -1 && scope.industryId == -1) {
        return EngineIdsWhere(main, "bz = ?", 1);
    }
    return std::nullopt;
}

SqlCondition ScopeCondition(store::Database& main, const RecordScope& scope) {
    SqlCondition condition;
    switch (scope.kind) {
    case RecordScope::Kind::All:
        break;
    case RecordScope::Kind::Engine:
        condition.And("engineid = ?", {scope.engineId});
        break;
    case RecordScope::Kind::Category:
        if (const auto ids = CategoryEngineIds(main, scope)) {
            condition.And(ColumnIn("engineid", *ids));
        }
        break;
    case RecordScope::Kind::Engines:
        condition.And(ColumnIn("engineid", scope.engineIds));
        break;
    }
    return condition;
}

std::optional<std::vector<std::int64_t>> ParseEngineIdList(std::string_view text) {
    std::vector<std::int64_t> ids;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view word = Trim(text.substr(0, comma));
        std::int64_t id = 0;
        const char* end = word.data() + word.size();
        const auto [ptr, error] = std::from_chars(word.data(), end, id);
        if (word.empty() || error != std::errc() || ptr != end) {
            return std::nullopt;
        }
        ids.push_back(id);
        if (comma == std::string_view::npos) {
            return ids;
        }
        text.remove_prefix(comma + 1);
    }
}

bool EngineExists(store::Database& main, std::int64_t id) {
    return main.QueryOne("SELECT id FROM engine WHERE id = ?", {id}).has_value();
}

} // namespace corvane::results
