#pragma once

#include "results/Progress.h"
#include "results/RecordScope.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

// The duplicate filter: for one field, keeps the oldest record (smallest id)
// of every value that occurs more than once within a scope and deletes the
// others, then recounts the results of the engines concerned.
namespace corvane::tools {

struct DuplicateField {
    std::string caption; // GBK, as the field list shows it
    std::string column;  // the cominfo column
};

// The fields of the list "请选择过滤重复字段：", from the field captions of
// main.jdb that describe cominfo columns.
std::vector<DuplicateField> DuplicateFilterFields(store::Database& main);

struct DuplicateFilterOutcome {
    std::int64_t deleted = 0; // records actually deleted
    std::int64_t groups = 0;  // values found more than once
    std::int64_t enginesRecounted = 0;
};

// Values compare as text without regard to Latin letter case; a null value
// counts as the empty text. The deletions happen in one transaction, so a
// stop (the progress callback answering false) or an error leaves the
// table as it was. Throws ToolsError for a column cominfo does not have.
DuplicateFilterOutcome RunDuplicateFilter(store::Database& main, store::Database& cominfo,
                                          const std::string& column,
                                          const results::RecordScope& scope,
                                          const results::ProgressFn& progress);

// "共删除[N]条重复记录" (UTF-8).
std::string DuplicateFilterResultText(std::int64_t deleted);

} // namespace corvane::tools
