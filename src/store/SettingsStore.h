#pragma once

#include "store/Database.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One setting at a time on the table XTCS of cominfo.jdb (name CSMC, value
// ZFCS). Keys and values are GBK.
namespace corvane::store {

// The stored value without surrounding blanks; `defaultValue` when there is
// no row; an empty text when the read fails (logged).
std::string ReadSetting(Database& cominfo, std::string_view key, std::string_view defaultValue);

// Every stored row as key and value (trimmed), in key order. Throws DbError
// when the table cannot be read.
std::vector<std::pair<std::string, std::string>> StoredSettings(Database& cominfo);

// Inserts or updates the row. False when the write fails (logged); the table
// is then unchanged.
bool WriteSetting(Database& cominfo, std::string_view key, std::string_view value);

} // namespace corvane::store
