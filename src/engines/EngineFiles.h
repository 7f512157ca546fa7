#pragma once

#include "engines/EngineFileLine.h"
#include "engines/EngineList.h"
#include "engines/EngineTarget.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

// Export and import of `.cpt` engine files (GBK, one engine per CR LF line).
// `templateKey` deciphers and enciphers the company-name template.
namespace corvane::engines {

// The engine as an engine file carries it: company-name template deciphered,
// line codes of the field templates expanded, the page-count template only for
// keyword engines. nullopt when there is no such engine.
std::optional<EngineFileRecord> LoadEngineFileRecord(store::Database& main, std::int64_t id,
                                                     std::string_view templateKey);

// Writes the engine as the only line of `file`, and its rows as the side file
// "<id>.xml" in the same folder (a failing side file is only logged). False
// when there is no such engine; throws EngineError "引擎导出失败!" when the
// file cannot be written.
bool ExportEngine(store::Database& main, std::int64_t id, const std::filesystem::path& file,
                  std::string_view templateKey);

// Writes one line per engine of the list, in list order, and returns how many.
// With no engine nothing is written. Throws EngineError "引擎导出失败!" when
// the file cannot be written.
std::size_t ExportCategory(store::Database& main, const EngineFilter& filter,
                           const std::filesystem::path& file, std::string_view templateKey);

// Writes the records as an engine file, one CR LF line each. Throws
// EngineError "引擎导出失败!" when the file cannot be written.
void WriteEngineFile(const std::filesystem::path& file,
                     const std::vector<EngineFileRecord>& records);

struct ImportResult {
    std::vector<std::int64_t> ids;     // the new engines, in file order
    std::size_t skipped = 0;           // lines that were not stored (blank lines are not counted)
    std::vector<std::string> problems; // "line N: reason" for each skipped line (English)
};

// Stores every line of the file as a new engine filed under `target`, with
// sort 10 and zdy set. A line that fails (fewer than three fields, not GBK
// text, a refused insert) is skipped whole.
// Throws EngineError "引擎导入失败!" when the file cannot be read.
ImportResult ImportEngines(store::Database& main, const std::filesystem::path& file,
                           const EngineTarget& target, std::string_view templateKey);

// The one engine of a one-engine file. Throws EngineError with the reason
// when the file cannot be read, holds another number of engines, or its line
// is refused.
EngineFileRecord ReadOneEngineFile(const std::filesystem::path& file);

} // namespace corvane::engines
