/*
 * Translates what was selected in the main window into ids, and a later choice into a record
 * scope. DialogScopeFor fills a DialogScope, in which 0 means "none"; HasEngine and HasCategory
 * test for that, and ScopeOf reads the same ids.
 */
#include "tools/DialogScope.h"

namespace corvane::tools {

DialogScope DialogScopeFor(OpenedFrom tab, std::optional<std::int64_t> engine,
                           const std::optional<engines::TEngineSort>& node, bool keywordCategory) {
    DialogScope scope;
    if (tab == OpenedFrom::OtherTab) {
        return scope;
    }
    scope.currentEngineId = engine.value_or(0);
    if (tab == OpenedFrom::KeywordTab) {
        scope.regionId = scope.industryId = keywordCategory ? -1 : 0;
    } else if (node) {
        (node->Kind == engines::SortKind::Industry ? scope.industryId : scope.regionId) = node->ID;
    }
    return scope;
}

results::RecordScope ScopeOf(const DialogScope& scope, ScopeChoice choice) {
    switch (choice) {
    case ScopeChoice::All:
        // All shares the return after the switch.
        break;
    case ScopeChoice::CurrentEngine:
        return results::RecordScope::Engine(scope.currentEngineId);
    case ScopeChoice::CurrentCategory:
        return {results::RecordScope::Kind::Category, 0, scope.regionId, scope.industryId, {}};
    }
    return results::RecordScope::All();
}

bool HasEngine(const DialogScope& scope) {
    return scope.currentEngineId != 0;
}

bool HasCategory(const DialogScope& scope) {
    return scope.regionId != 0 || scope.industryId != 0;
}

} // namespace corvane::tools
