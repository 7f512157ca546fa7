#pragma once

#include "collect/SearchHost.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

namespace corvane::collect {

// The engine items of a run, ticked, in the order of ids (the order the
// engine list shows them); ids without an engine row are left out.
std::vector<EngineItem> LoadEngineItems(store::Database& main, const std::vector<std::int64_t>& ids,
                                        bool keywordEngines, std::string_view templateKey);

} // namespace corvane::collect
