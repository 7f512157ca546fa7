#pragma once

#include "results/SqlCondition.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

// Which engines' companies an export, a clean-up or a contact list takes:
// all, the current engine, the engines filed directly under the current
// category, or engines named by id.
namespace corvane::results {

struct RecordScope {
    enum class Kind { All, Engine, Category, Engines };

    Kind kind = Kind::All;
    std::int64_t engineId = 0;
    // Category: the region wins when both are above 0; both -1 means the
    // keyword engines; a root (neither) restricts nothing.
    std::int64_t regionId = 0;
    std::int64_t industryId = 0;
    std::vector<std::int64_t> engineIds;

    static RecordScope All() { return {}; }
    static RecordScope Engine(std::int64_t id) { return {Kind::Engine, id, 0, 0, {}}; }
    static RecordScope Region(std::int64_t id) { return {Kind::Category, 0, id, 0, {}}; }
    static RecordScope Industry(std::int64_t id) { return {Kind::Category, 0, 0, id, {}}; }
    static RecordScope KeywordEngines() { return {Kind::Category, 0, -1, -1, {}}; }
    static RecordScope Engines(std::vector<std::int64_t> ids) {
        return {Kind::Engines, 0, 0, 0, std::move(ids)};
    }
};

// The condition on cominfo; a category scope reads its engines from main.jdb.
SqlCondition ScopeCondition(store::Database& main, const RecordScope& scope);

// The engines a category scope names (nullopt when it restricts nothing).
std::optional<std::vector<std::int64_t>> CategoryEngineIds(store::Database& main,
                                                           const RecordScope& scope);

// An engine-id list as typed ("3,5,8"): whole numbers separated by commas,
// blanks around them allowed. nullopt for anything else, an empty list included.
std::optional<std::vector<std::int64_t>> ParseEngineIdList(std::string_view text);

bool EngineExists(store::Database& main, std::int64_t id);

} // namespace corvane::results
