#include "store/DataFolder.h"

#include "base/DebugLog.h"
#include "base/PrivateFile.h"
#include "store/Installation.h"
#include "store/SchemaUpgrade.h"

#include <cstdlib>
#include <vector>

namespace corvane::store {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(file, error);
}

void RemoveDatabaseFiles(const fs::path& file) noexcept {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(fs::path(file.string() + suffix), ignored);
    }
}

// A database of this program has its chief table. The check reads only, so a
// file of anything else is left exactly as it was. A file or folder this
// process may not write stays open for reading: what is stored can still be
// read, and every write fails naming the file.
std::unique_ptr<Database> OpenExisting(const fs::path& file, std::string_view chiefTable,
                                       const OpenOptions& options) {
    auto probe = Database::Open(file, Database::OpenMode::ReadOnly, options.busyTimeout);
    // Not the probe of the interface: a locked file must fail as locked.
    if (probe
            ->Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                    {std::string(chiefTable)})
            .empty()) {
        throw DbError("no table " + std::string(chiefTable) + " in " + file.string());
    }
    if (!MayWrite(file) || !MayWrite(file.parent_path())) {
        DebugLog("store: " + file.string() + " cannot be written; opened for reading only");
        return probe;
    }
    probe.reset();
    return Database::Open(file, Database::OpenMode::ExistingOnly, options.busyTimeout);
}

// Creates one database file; a file that appeared meanwhile is not ours to fill.
// `created` collects the files made here, for the clean-up after a failure.
std::unique_ptr<Database> CreateDatabase(const fs::path& file, void (*install)(Database&),
                                         const OpenOptions& options,
                                         std::vector<fs::path>& created) {
    if (Exists(file)) {
        throw DbError(file.string() + " appeared while the data folder was being created");
    }
    // Made here first, owner-only whatever the umask: the database and the
    // journals SQLite makes beside it take this file's mode.
    CreatePrivateFile(file);
    created.push_back(file);
    auto db = Database::Open(file, Database::OpenMode::CreateIfMissing, options.busyTimeout);
    install(*db);
    return db;
}

OpenResult CreateDataFolder(const fs::path& folder, const OpenOptions& options) {
    std::vector<fs::path> created;
    try {
        CreatePrivateFolder(folder);
        auto main = CreateDatabase(folder / kMainFile, InstallMainDatabase, options, created);
        auto cominfo =
            CreateDatabase(folder / kCominfoFile, InstallCominfoDatabase, options, created);
        try {
            WriteHintFile(folder);
        } catch (const std::exception& error) {
            // The tips are a side file; the store works without them.
            DebugLog(error.what());
        }
        return {OpenStatus::Created,
                std::make_unique<DataStore>(folder, std::move(main), std::move(cominfo)),
                {}};
    } catch (const std::exception& error) {
        // The files made here go rather than leaving a half-made pair that can
        // never open again.
        for (const fs::path& file : created) {
            RemoveDatabaseFiles(file);
        }
        return {OpenStatus::Unusable, nullptr, error.what()};
    }
}

OpenResult OpenPresentDataFolder(const fs::path& folder, const OpenOptions& options) {
    try {
        auto main = OpenExisting(folder / kMainFile, "engine", options);
        auto cominfo = OpenExisting(folder / kCominfoFile, "cominfo", options);
        UpgradeSchema(*main, *cominfo);
        RunSchemaProbes(*main, *cominfo);
        return {OpenStatus::Opened,
                std::make_unique<DataStore>(folder, std::move(main), std::move(cominfo)),
                {}};
    } catch (const DbBusyError& error) {
        return {OpenStatus::Locked, nullptr, error.what()};
    } catch (const std::exception& error) {
        return {OpenStatus::Unusable, nullptr, error.what()};
    }
}

} // namespace

fs::path ResolveDataFolder(const std::optional<fs::path>& chosen) {
    if (chosen && !chosen->empty()) {
        return *chosen;
    }
    if (auto home = EnvironmentPath("CORVANE_HOME")) {
        return *home;
    }
    if (auto xdg = EnvironmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "Corvane";
    }
    if (auto home = EnvironmentPath("HOME")) {
        return *home / ".local" / "share" / "Corvane";
    }
    return fs::current_path() / "Corvane";
}

DataFolderState InspectDataFolder(const fs::path& folder) {
    if (Exists(folder / kOldDataFile)) {
        return DataFolderState::UpgradePending;
    }
    const bool hasMain = Exists(folder / kMainFile);
    const bool hasCominfo = Exists(folder / kCominfoFile);
    if (!hasMain && !hasCominfo) {
        return DataFolderState::FirstStart;
    }
    return hasMain && hasCominfo ? DataFolderState::Present : DataFolderState::Incomplete;
}

OpenResult OpenDataFolder(const fs::path& folder, const OpenOptions& options) {
    switch (InspectDataFolder(folder)) {
    case DataFolderState::UpgradePending:
        return {OpenStatus::UpgradePending, nullptr, "pending data upgrade in " + folder.string()};
    case DataFolderState::FirstStart:
        return CreateDataFolder(folder, options);
    case DataFolderState::Incomplete:
        return {OpenStatus::Unusable, nullptr,
                (folder / (Exists(folder / kMainFile) ? kCominfoFile : kMainFile)).string() +
                    " is missing"};
    case DataFolderState::Present:
        break;
    }
    return OpenPresentDataFolder(folder, options);
}

} // namespace corvane::store
