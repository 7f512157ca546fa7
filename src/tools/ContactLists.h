#pragma once

#include "results/Progress.h"
#include "results/SqlCondition.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::store {
class Database;
}

// Contact lists: plain GBK text files with one entry per line (CR LF), made
// from a result (an engine's companies, a folder's or a query's), for mass
// mailing and calling tools.
namespace corvane::tools {

enum class ContactList { Email, Tel, Fax, Mobile };

// email, tel, fax or mobile.
std::string_view ContactColumn(ContactList list);

// Every non-blank value of the column (written untrimmed), records in id
// order, duplicates kept. No file is written for an empty result (nullopt);
// otherwise returns the number of lines.
std::optional<std::int64_t> WriteFieldList(store::Database& cominfo,
                                           const results::SqlCondition& condition,
                                           std::string_view column,
                                           const std::filesystem::path& file,
                                           const results::ProgressFn& progress);

// The merge names of a pattern in their column form: "<公司名称>" becomes
// "<name>" and so on (GBK in and out).
std::string TranslateMergeNames(std::string_view patternGbk);

// The column of the pattern's first merge field, which decides the records
// listed; nullopt when it is not one of email, name, lxr, tel, fax, address,
// postcode, url, notefrom, mobile, jyfw, zw.
std::optional<std::string> PatternKeyColumn(std::string_view translatedGbk);

// The pattern filled from one record's columns: "<column>" becomes the value
// (untrimmed); a merge field naming no column stays as typed.
std::string FillPattern(std::string_view translatedGbk, const std::vector<std::string>& columnNames,
                        const std::vector<std::string>& values);

// One line per record whose key column is not blank. nullopt (no file) for
// an empty result or a pattern without a usable first merge field.
std::optional<std::int64_t> WriteCustomList(store::Database& cominfo,
                                            const results::SqlCondition& condition,
                                            std::string_view patternGbk,
                                            const std::filesystem::path& file,
                                            const results::ProgressFn& progress);

} // namespace corvane::tools
