#pragma once

#include <filesystem>
#include <string>

namespace corvane::store {

// The template key (GBK) of a data folder: the stored setting when the folder
// holds its databases, else the built-in default. Reading it changes nothing
// in the folder; a folder that cannot be read gives the default (logged).
std::string TemplateKeyOfDataFolder(const std::filesystem::path& folder);

} // namespace corvane::store
