#pragma once

#include "store/DataFolder.h"

#include <filesystem>
#include <string>

// A data store whose tables live in one PostgreSQL database that many
// programs share; the local data folder keeps what belongs to this machine
// (cookies, the debug log, the result journals).
namespace corvane::store {

// File() of a shared database: this name in the local data folder.
inline constexpr std::string_view kSharedStandIn = "postgresql";

// Connects twice (the engine tables and the company tables, as the two files
// of a data folder), creates every table with the installation data when
// the database has none, else brings it up to the current schema with the
// version steps and probes. Programs starting at once take turns. A
// password given (the URL has none) goes to libpq only.
OpenResult OpenSharedDatabase(const std::string& url, const std::filesystem::path& localFolder,
                              const OpenOptions& options = {}, const std::string& password = {});

} // namespace corvane::store
