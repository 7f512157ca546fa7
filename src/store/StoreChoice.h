#pragma once

#include "store/DataFolder.h"

#include <filesystem>
#include <optional>
#include <string>

// Which store a program opens: a shared PostgreSQL database or the SQLite
// files of the data folder.
namespace corvane::store {

// In the data folder: the URL of the shared database, on its first line that
// is neither empty nor a "#" comment.
inline constexpr std::string_view kDatabaseConfFile = "db.conf";
inline constexpr std::string_view kDatabaseEnvironment = "CORVANE_DB";

struct StoreChoice {
    std::optional<std::string> url; // none: the data folder's own files
    std::string problem;            // UTF-8; set when the choice cannot be used
    // From the keyring when the URL has none; handed to libpq only.
    std::string password;
};

// The URL given (--db), else $CORVANE_DB, else db.conf of the folder, else
// none. Only postgresql:// URLs are taken. A password inside the URL of
// db.conf is refused, since the file would keep it in the clear: it comes
// from ~/.pgpass or PGPASSWORD instead.
StoreChoice ChooseStore(const std::optional<std::string>& given,
                        const std::filesystem::path& dataFolder);

// True for a postgresql:// (or postgres://) URL.
bool IsDatabaseUrl(std::string_view text);

// True when the URL carries a password (user:password@ or ?password=).
bool UrlHoldsPassword(const std::string& url);

// The keyring entry of the database's password: "db/USER@HOST:PORT/DBNAME".
std::string PasswordKey(const std::string& url);

// The URL with any password left out, for messages.
std::string UrlForDisplay(const std::string& url);

// Opens the chosen store; the data folder holds the machine's own files
// either way.
OpenResult OpenChosenStore(const StoreChoice& choice, const std::filesystem::path& dataFolder,
                           const OpenOptions& options = {});

} // namespace corvane::store
