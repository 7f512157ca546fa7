#pragma once

#include "store/DataStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The data folder: main.jdb, cominfo.jdb and the side files (Update.ini,
// hint.txt, the cookie store, ...).
namespace corvane::store {

inline constexpr std::string_view kMainFile = "main.jdb";
inline constexpr std::string_view kCominfoFile = "cominfo.jdb";
// Its presence means a data upgrade is pending; it is never opened.
inline constexpr std::string_view kOldDataFile = "olddata.jdb";
inline constexpr std::string_view kDataUpdateScript = "dataupdate.sh";
inline constexpr std::string_view kHintFile = "hint.txt";

// The chosen folder (--data), else $CORVANE_HOME, else $XDG_DATA_HOME/Corvane,
// else ~/.local/share/Corvane.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& chosen);

enum class DataFolderState {
    FirstStart,     // neither database is there
    Present,        // both databases are there
    UpgradePending, // olddata.jdb is there
    Incomplete,     // exactly one database is missing
};

DataFolderState InspectDataFolder(const std::filesystem::path& folder);

enum class OpenStatus {
    Opened,         // both databases opened and brought up to the current schema
    Created,        // first start: both databases created with the installation data
    UpgradePending, // olddata.jdb present: nothing opened
    Unusable,       // a database is missing or not readable; no file was changed
    Locked,         // another process holds a database locked
};

struct OpenResult {
    OpenStatus status = OpenStatus::Unusable;
    std::unique_ptr<DataStore> store; // set for Opened and Created
    std::string detail;               // what went wrong, UTF-8, for the log
};

struct OpenOptions {
    std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout;
};

// Opens the data folder as the program starts: a pending upgrade opens
// nothing; a folder without databases is created; an existing one is
// upgraded in place (UpgradeSchema, then the probes). A user's file is never
// overwritten or repaired.
OpenResult OpenDataFolder(const std::filesystem::path& folder, const OpenOptions& options = {});

} // namespace corvane::store
