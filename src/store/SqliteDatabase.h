#pragma once

#include "store/Database.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::store {

// Database on one SQLite file: WAL journal, a busy timeout, prepared
// statements kept for reuse (batches repeat the same INSERT). One thread at a
// time: database work belongs to the main thread.
class SqliteDatabase final : public Database {
public:
    SqliteDatabase(const std::filesystem::path& file, OpenMode mode,
                   std::chrono::milliseconds busyTimeout);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Exec(std::string_view sql, const SqlParams& params = {}) override;
    void ExecScript(std::string_view utf8Script) override;
    std::vector<Row> Query(std::string_view sql, const SqlParams& params = {}) override;
    std::int64_t LastInsertId() override;
    std::int64_t ChangedRows() override;

    void MakeCommitsDurable() override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

    bool TableExists(std::string_view table) override;
    bool ColumnExists(std::string_view table, std::string_view column) override;
    bool IndexExists(std::string_view index) override;
    void CompactDatabaseFile() override;
    std::uintmax_t StoredBytes() override;

    const std::filesystem::path& File() const override { return file_; }
    std::string Name() const override { return file_.string(); }
    bool IsReadOnly() const override;

private:
    // A cached statement with the parameters bound; callers reset it after use.
    sqlite3_stmt* Prepare(std::string_view sql, const SqlParams& params);
    void Step(sqlite3_stmt* statement, std::string_view sql);
    bool Probe(std::string_view sql, const SqlParams& params) noexcept;
    [[noreturn]] void Fail(int code, std::string_view context) const;
    void Close() noexcept;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

} // namespace corvane::store
