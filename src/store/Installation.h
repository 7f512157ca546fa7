#pragma once

#include "store/Database.h"

#include <filesystem>

// The schema and the installation data of a new data folder.
namespace corvane::store {

// Creates the current schema and loads the installation data, in one
// transaction per file.
void InstallMainDatabase(Database& main);
void InstallCominfoDatabase(Database& cominfo);

// Writes the tips file (GBK, one tip per line) unless the folder has one.
void WriteHintFile(const std::filesystem::path& folder);

} // namespace corvane::store
