#pragma once

#include "store/DataStore.h"

#include <cstdint>
#include <functional>
#include <string>

// Copying one store into another (a data folder into a shared database, or
// back), keeping every id, so a team can start from one person's collection.
namespace corvane::store {

struct CopyProgress {
    std::string table;
    std::int64_t done = 0;
    std::int64_t total = 0;
};

struct CopyOutcome {
    std::int64_t rows = 0;
    std::int64_t refused = 0; // rows the target would not take (each in the debug log)
};

using CopyProgressFn = std::function<void(const CopyProgress&)>;

// Replaces every table's rows in `to` by those of `from`, one transaction
// per table, then lets the ids the target makes continue above the copied
// ones. Throws DbError, copying nothing, when `to` already holds engines or
// companies: a store with work in it is never overwritten.
CopyOutcome CopyStore(DataStore& from, DataStore& to, const CopyProgressFn& progress);

} // namespace corvane::store
