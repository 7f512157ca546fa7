#pragma once

#include <filesystem>
#include <string_view>

namespace corvane::store {
class Database;
}

namespace corvane::engines {

// Writes every column of the engine rows named `engineName` (GBK) to
// "<id of the first row>.xml" in `folder`, as UTF-8 JSON (docs/engine-files.md).
// Nothing is written when no row has that name. Throws on a write failure.
void WriteEngineSideFile(store::Database& main, std::string_view engineName,
                         const std::filesystem::path& folder);

} // namespace corvane::engines
