#pragma once

#include "store/Database.h"

#include <memory>
#include <string>

struct pg_conn;
struct pg_result;

namespace corvane::store {

// Database on a PostgreSQL server through libpq: text goes over as UTF-8,
// values as bound parameters ("?" in the program's SQL becomes "$n"). A
// statement inside a transaction runs under a savepoint, so a refused row
// leaves the transaction usable, as it does in SQLite. One thread at a time.
class PgDatabase final : public Database {
public:
    // `url` is a libpq connection string or postgresql:// URL; `standIn` is
    // what File() gives (messages, and the local folder beside it); a
    // password given goes to libpq only.
    PgDatabase(const std::string& url, std::filesystem::path standIn,
               std::chrono::milliseconds busyTimeout, const std::string& password = {});
    ~PgDatabase() override;
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    void Exec(std::string_view sql, const SqlParams& params = {}) override;
    void ExecScript(std::string_view utf8Script) override;
    std::vector<Row> Query(std::string_view sql, const SqlParams& params = {}) override;
    std::int64_t LastInsertId() override;
    std::int64_t ChangedRows() override { return changed_; }

    void MakeCommitsDurable() override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

    bool TableExists(std::string_view table) override;
    bool ColumnExists(std::string_view table, std::string_view column) override;
    bool IndexExists(std::string_view index) override;
    std::int64_t NextId(std::string_view table, std::string_view column = "id") override;
    void SyncIdentity(std::string_view table, std::string_view column = "id") override;
    std::string AdaptSchema(std::string_view sqliteSchema) const override;
    std::string NowSecondsSql() const override;
    std::string LockRowsSql() const override { return " FOR UPDATE SKIP LOCKED"; }
    void CompactDatabaseFile() override;
    std::uintmax_t StoredBytes() override;

    const std::filesystem::path& File() const override { return standIn_; }
    std::string Name() const override { return name_; }
    bool IsReadOnly() const override { return readOnly_; }

private:
    struct ResultFree {
        void operator()(pg_result* result) const noexcept;
    };
    using Result = std::unique_ptr<pg_result, ResultFree>;

    void SetUpSession();
    void ReconnectIfLost();
    // One statement with its values; throws the error class of its SQLSTATE.
    Result Run(std::string_view sql, const SqlParams& params);
    // Run, under a savepoint when a transaction is open.
    Result RunGuarded(std::string_view sql, const SqlParams& params);
    // A statement without values through the simple protocol (several allowed).
    void RunPlain(const std::string& utf8Sql);
    void Check(const Result& result, std::string_view context);
    bool Probe(std::string_view sql, const SqlParams& params) noexcept;

    pg_conn* conn_ = nullptr;
    std::filesystem::path standIn_;
    std::string name_;
    std::chrono::milliseconds busyTimeout_;
    bool inTransaction_ = false;
    bool readOnly_ = false;
    std::int64_t changed_ = 0;
};

} // namespace corvane::store
