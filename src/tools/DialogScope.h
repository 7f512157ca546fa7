#pragma once

#include "engines/EngineSort.h"
#include "results/RecordScope.h"

#include <cstdint>
#include <optional>

// The engine and category a data-tool window (export, duplicate filter,
// formatter) was opened for, and the scope its choices then mean.
namespace corvane::tools {

// Which tab of the upper page control was shown.
enum class OpenedFrom { EngineTab, KeywordTab, OtherTab };

struct DialogScope {
    std::int64_t currentEngineId = 0;
    std::int64_t regionId = 0;
    std::int64_t industryId = 0;
};

// On the engine tab: the selected engine, and the selected category node as
// region (any kind but industry) or industry. On the keyword tab: the
// selected keyword engine, and both category ids -1 (the keyword engines)
// when `keywordCategory`, else 0. On other tabs nothing.
DialogScope DialogScopeFor(OpenedFrom tab, std::optional<std::int64_t> engine,
                           const std::optional<engines::TEngineSort>& node, bool keywordCategory);

enum class ScopeChoice { All, CurrentEngine, CurrentCategory };

results::RecordScope ScopeOf(const DialogScope& scope, ScopeChoice choice);

// Whether the choices can be offered: "当前引擎" needs an engine, "当前分类"
// a category (a root node gives neither id).
bool HasEngine(const DialogScope& scope);
bool HasCategory(const DialogScope& scope);

} // namespace corvane::tools
