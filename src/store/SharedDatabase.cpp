#include "store/SharedDatabase.h"

#include "base/DebugLog.h"
#include "base/PrivateFile.h"
#include "store/Installation.h"
#include "store/PgDatabase.h"
#include "store/SchemaUpgrade.h"

namespace corvane::store {
namespace {

// Held while the schema is made or upgraded, so two programs starting on an
// empty database do not both install it.
class SchemaLock {
public:
    explicit SchemaLock(Database& db) : db_(db) {
        db_.Query("SELECT pg_advisory_lock(?)", {kSchemaLockKey});
    }
    ~SchemaLock() { db_.ExecLogged("SELECT pg_advisory_unlock(?)", {kSchemaLockKey}); }
    SchemaLock(const SchemaLock&) = delete;
    SchemaLock& operator=(const SchemaLock&) = delete;

private:
    Database& db_;
};

// Without the lock when nothing is to be done, so workers starting together
// do not wait for each other.
bool SchemaReady(Database& main, Database& cominfo) {
    try {
        return main.TableExists("engine") && main.TableExists("cominfo") &&
               SchemaIsCurrent(cominfo);
    } catch (const DbError& error) {
        DebugLog(std::string("schema check: ") + error.what());
        return false;
    }
}

// Created when neither chief table is there; a database holding only one of
// them is not ours to fill.
OpenStatus PrepareSchema(Database& main, Database& cominfo) {
    if (SchemaReady(main, cominfo)) {
        return OpenStatus::Opened;
    }
    const SchemaLock lock(main);
    const bool hasMain = main.TableExists("engine");
    const bool hasCominfo = main.TableExists("cominfo");
    if (!hasMain && !hasCominfo) {
        InstallMainDatabase(main);
        InstallCominfoDatabase(main);
        // Nothing to add to a new schema; the probes record that it is current.
        RunSchemaProbes(main, cominfo);
        return OpenStatus::Created;
    }
    if (!hasMain || !hasCominfo) {
        throw DbError(std::string("the database holds table ") + (hasMain ? "engine" : "cominfo") +
                      " but not " + (hasMain ? "cominfo" : "engine"));
    }
    UpgradeSchema(main, cominfo);
    RunSchemaProbes(main, cominfo);
    return OpenStatus::Opened;
}

} // namespace

OpenResult OpenSharedDatabase(const std::string& url, const std::filesystem::path& localFolder,
                              const OpenOptions& options, const std::string& password) {
    try {
        CreatePrivateFolder(localFolder);
        const std::filesystem::path standIn = localFolder / kSharedStandIn;
        auto main = std::make_unique<PgDatabase>(url, standIn, options.busyTimeout, password);
        auto cominfo = std::make_unique<PgDatabase>(url, standIn, options.busyTimeout, password);
        const OpenStatus status = PrepareSchema(*main, *cominfo);
        try {
            WriteHintFile(localFolder);
        } catch (const std::exception& error) {
            // The tips are a side file; the store works without them.
            DebugLog(error.what());
        }
        return {status,
                std::make_unique<DataStore>(localFolder, std::move(main), std::move(cominfo)),
                {}};
    } catch (const DbBusyError& error) {
        return {OpenStatus::Locked, nullptr, error.what()};
    } catch (const std::exception& error) {
        return {OpenStatus::Unusable, nullptr, error.what()};
    }
}

} // namespace corvane::store
