#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace corvane::store {
class Database;
}

namespace corvane::collect {

struct FoldOutcome {
    std::size_t files = 0;   // journals folded and removed
    std::size_t rows = 0;    // rows read from them
    std::size_t added = 0;   // rows that were not stored yet
    std::size_t waiting = 0; // rows of journals that could not be folded
    std::map<int, int> addedByEngine;
    std::string problem; // why rows are waiting, UTF-8; empty when none are
};

// Folds the journals that no live run holds into cominfo.jdb and removes
// them: rows already stored (a fold cut short after its commit) are not
// stored again, and the engines' result counts grow by the rows added. A
// journal that cannot be folded (the database locked or read-only) stays for
// the next start; the outcome says so.
FoldOutcome FoldResultJournals(const std::filesystem::path& dataFolder, store::Database& cominfoDb,
                               store::Database& mainDb);

} // namespace corvane::collect
