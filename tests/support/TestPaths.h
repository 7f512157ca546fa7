#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::test {

// tests/fixtures of this repository.
std::filesystem::path FixturesDir();
// ../shared/testdata beside the repository: real pages and DES vectors.
std::filesystem::path SharedTestdataDir();
// build/bin, where corvane-cli lands.
std::filesystem::path BinDir();

// A real page from the shared test data, converted to GBK as a UTF-8 engine would.
std::string RealPageAsGbk(std::string_view relativePath);

} // namespace corvane::test
