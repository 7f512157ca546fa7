#pragma once

#include <filesystem>
#include <optional>
#include <string>

// db.conf of the data folder: the URL of the shared database this machine
// opens at start.
namespace corvane::store {

// The URL on the file's first line that is neither empty nor a "#" comment;
// none without such a line or without the file.
std::optional<std::string> StoredDatabaseUrl(const std::filesystem::path& dataFolder);

// Keeps the URL as db.conf (mode 0600, replaced as a whole); an empty URL
// removes the file. Returns why nothing was stored (UTF-8), empty when it
// was: a text that is no postgresql:// URL, a URL holding a password (the
// file would keep it in the clear), or the file's own error.
std::string StoreDatabaseUrl(const std::filesystem::path& dataFolder, const std::string& url);

} // namespace corvane::store
