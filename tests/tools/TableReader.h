#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::tools::test {

using Sheet = std::vector<std::vector<std::string>>;

struct ReadTable {
    std::vector<Sheet> sheets;
    std::vector<std::string> widths; // .xlsx only: the first sheet's column widths
};

// The cells as Debian's readers see them (python3-xlrd for .xls,
// python3-openpyxl for .xlsx, Python's csv module for .csv), UTF-8.
// Throws std::runtime_error when the reader fails.
ReadTable ReadWithRealReader(const std::filesystem::path& file);

} // namespace corvane::tools::test
