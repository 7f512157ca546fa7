#pragma once

#include "store/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

// A data store whose tables live in one PostgreSQL database that many
// programs share; the local data folder keeps what belongs to this machine
// (cookies, the debug log, the result journals).
namespace corvane::store {

// File() of a shared database: this name in the local data folder.
inline constexpr std::string_view kSharedStandIn = "postgresql";

// The advisory lock held while a program creates or upgrades the schema.
inline constexpr std::int64_t kSchemaLockKey = 0x436f7276616e65; // "Corvane"

// Connects twice (the engine tables and the company tables, as the two files
// of a data folder), creates every table with the installation data when
// the database has none, else brings it up to the current schema with the
// version steps and probes. Programs starting at once take turns; one that
// finds the schema current goes on without waiting for them. A password
// given (the URL has none) goes to libpq only.
OpenResult OpenSharedDatabase(const std::string& url, const std::filesystem::path& localFolder,
                              const OpenOptions& options = {}, const std::string& password = {});

} // namespace corvane::store
