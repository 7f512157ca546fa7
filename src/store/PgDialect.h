#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What PostgreSQL spells differently from SQLite, as pure text rewrites: the
// rest of the program writes its SQL once, in the SQLite form.
namespace corvane::store {

// "?" placeholders become "$1", "$2", ... (not inside quotes or comments);
// `count` receives how many there were.
std::string NumberedPlaceholders(std::string_view sql, std::size_t& count);

// A schema script of data/ (or a statement of an upgrade step) in
// PostgreSQL's types: INTEGER PRIMARY KEY [AUTOINCREMENT] becomes an identity
// column, so ids come from the database while many programs insert; INTEGER
// becomes BIGINT (SQLite integers are 64-bit), REAL DOUBLE PRECISION, and
// COLLATE NOCASE goes (the queries compare with lower()).
std::string PgSchemaText(std::string_view sqliteSchema);

} // namespace corvane::store
