#pragma once

#include "engines/EngineSort.h"

#include <cstdint>
#include <optional>

namespace corvane::engines {

// Where a pasted, imported or moved engine is filed: its hy, dq and bz.
struct EngineTarget {
    std::int64_t industry = 0; // hy
    std::int64_t region = 0;   // dq
    bool keyword = false;      // bz = 1: the keyword list, else the category list

    bool operator==(const EngineTarget&) const = default;
};

// An industry node files under hy, every other node under dq (the keyword
// node therefore gives dq = -1); the engine kind follows the list in use.
// nullopt for a root, which files nowhere.
std::optional<EngineTarget> TargetForNode(const TEngineSort& node, bool keywordList);

} // namespace corvane::engines
