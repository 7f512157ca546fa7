#pragma once

#include "store/DataStore.h"

#include <filesystem>
#include <memory>

namespace corvane::bench {

inline constexpr int kCompanies = 1000000;
inline constexpr int kEngines = 100;

// A data folder with a million companies spread over kEngines engines in
// turn (10,000 each), one in a hundred filed in folder 1, names repeating
// (about 300,000 duplicates, some differing only in letter case). Made once
// under $CORVANE_BENCH_DIR (default: the temp folder) and kept; callers that
// change data work on a copy (CopyOf).
std::filesystem::path MillionCompanyFolder();

// A copy of the folder for a benchmark that changes data.
std::filesystem::path CopyOf(const std::filesystem::path& folder, const std::string& name);

std::unique_ptr<store::DataStore> Open(const std::filesystem::path& folder);

} // namespace corvane::bench
