/*
 * Lets one test body run on SQLite files or on a PostgreSQL database. The constructor asks the
 * server for a new database only for Postgres, and Open and Bare then branch on the stored
 * backend, so repeated calls on one object reach the same place. SchemaText is static and sees
 * only a connection, so its caller has to pass the backend that matches it.
 */
#include "store/StoreBackends.h"

#include "store/PgDatabase.h"
#include "store/SharedDatabase.h"
#include "support/PgServer.h"

namespace corvane::test {

// GoogleTest puts this text into the test's name, so it may hold only letters, digits and
// underscores.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

StorePlace::StorePlace(Backend backend) : backend_(backend) {
    if (backend_ == Backend::Postgres) {
        url_ = PgServer::Shared().NewDatabase();
    }
}

store::OpenResult StorePlace::Open() const {
    return backend_ == Backend::Sqlite ? store::OpenDataFolder(Folder())
                                       : store::OpenSharedDatabase(url_, Folder());
}

// The file name counts only for SQLite; on Postgres both names lead to the same database.
std::unique_ptr<store::Database> StorePlace::Bare(std::string_view file) const {
    if (backend_ == Backend::Sqlite) {
        return store::Database::Open(Folder() / file, store::Database::OpenMode::CreateIfMissing);
    }
    return std::make_unique<store::PgDatabase>(url_, Folder() / store::kSharedStandIn,
                                               store::kDefaultBusyTimeout);
}

std::string StorePlace::SchemaText(store::Database& db, Backend backend) {
    std::string text;
    if (backend == Backend::Sqlite) {
        // Indexes SQLite makes for itself have a NULL sql column, which adds just an empty line
        // here.
        for (const auto& row : db.Query("SELECT sql FROM sqlite_master ORDER BY name")) {
            text += row.Text("sql") + "\n";
        }
        return text;
    }
    for (const auto& row :
         db.Query("SELECT table_name, column_name, data_type FROM information_schema.columns WHERE "
                  "table_schema = current_schema() ORDER BY table_name, ordinal_position")) {
        text += row.Text("table_name") + "." + row.Text("column_name") + " " +
                row.Text("data_type") + "\n";
    }
    for (const auto& row : db.Query("SELECT indexdef FROM pg_indexes WHERE schemaname = "
                                    "current_schema() ORDER BY indexname")) {
        text += row.Text("indexdef") + "\n";
    }
    return text;
}

} // namespace corvane::test
