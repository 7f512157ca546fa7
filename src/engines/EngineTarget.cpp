/*
 * Converts a tree node and the list in use into filing fields.
 */
#include "engines/EngineTarget.h"

namespace corvane::engines {

std::optional<EngineTarget> TargetForNode(const TEngineSort& node, bool keywordList) {
    EngineTarget target;
    target.keyword = keywordList;
    if (node.Kind == SortKind::Industry) {
        target.industry = node.ID;
    } else {
        target.region = node.ID;
    }
    // The field not chosen is 0, so only ID 0 passes this test.
    if (target.industry == 0 && target.region == 0) {
        return std::nullopt;
    }
    return target;
}

} // namespace corvane::engines
