#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The one place that knows the SQL engine. Text going in and coming out is
// GBK, the core's encoding; the files hold UTF-8 so any SQLite tool shows the
// data. Every value is a bound parameter. SQL text is GBK too (in practice
// ASCII: values never go into it). Error messages are UTF-8.
namespace corvane::store {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is locked by another connection or process beyond the busy timeout.
class DbBusyError : public DbError {
public:
    using DbError::DbError;
};

// The database refused this one row or value (a constraint, a value too
// large); the file itself is fine and other statements may still succeed.
class DbRowError : public DbError {
public:
    using DbError::DbError;
};

// How long a statement waits for another connection's lock before failing.
inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

// The text form of a value: null gives "", numbers their decimal text.
std::string ValueText(const SqlValue& value);

// A table or column name for SQL text, quoted and in lower case (both
// engines fold unquoted names so). Names cannot be bound, so anything but a
// plain ASCII name throws DbError.
std::string QuotedIdentifier(std::string_view name);

// One result row; columns are found by name (case-insensitive) or index.
class Row {
public:
    Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<SqlValue> values);

    std::size_t Size() const { return values_.size(); }
    const SqlValue& At(std::size_t index) const { return values_.at(index); }
    const std::string& Name(std::size_t index) const { return names_->at(index); }
    const SqlValue& At(std::string_view column) const;
    bool IsNull(std::string_view column) const;
    // Lenient conversions, so callers need no null checks: null gives "" / 0;
    // a text that is no number throws DbError from Int and Double.
    std::string Text(std::string_view column) const;
    std::int64_t Int(std::string_view column) const;
    double Double(std::string_view column) const;
    bool Bool(std::string_view column) const { return Int(column) != 0; }

private:
    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<SqlValue> values_;
};

class Database;

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

class Database {
public:
    // ReadOnly opens an existing file without ever writing to it.
    enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnly };

    virtual ~Database() = default;

    // Throws DbError when the file cannot be opened or is not a database,
    // DbBusyError when another process holds it locked. Never writes to a file
    // that is not a database.
    static std::unique_ptr<Database>
    Open(const std::filesystem::path& file, OpenMode mode,
         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

    // One statement; a text with a second statement after the first is refused.
    virtual void Exec(std::string_view sql, const SqlParams& params = {}) = 0;
    // Several statements without parameters, UTF-8 as the files in data/ are.
    virtual void ExecScript(std::string_view utf8Script) = 0;
    // Exec that swallows the error by design; the error goes to the debug log.
    bool ExecLogged(std::string_view sql, const SqlParams& params = {}) noexcept;
    virtual std::vector<Row> Query(std::string_view sql, const SqlParams& params = {}) = 0;
    std::optional<Row> QueryOne(std::string_view sql, const SqlParams& params = {});
    virtual std::int64_t LastInsertId() = 0;
    virtual std::int64_t ChangedRows() = 0;

    // From now on a commit is on the disk when Commit returns, not only in
    // the system's cache (cominfo.jdb: a result journal is cleared once its
    // rows are committed there).
    virtual void MakeCommitsDurable() = 0;

    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // Probes: false when the table or column is missing, and when the probe
    // itself fails (that error goes to the debug log).
    virtual bool TableExists(std::string_view table) = 0;
    virtual bool ColumnExists(std::string_view table, std::string_view column) = 0;
    virtual bool IndexExists(std::string_view index) = 0;
    // An id for a new row of the table: above every stored one (MAX+1, 1 for
    // an empty table), and on a server database never handed to another
    // program. Names must be plain ASCII identifiers; throws DbError
    // otherwise or when the query fails.
    virtual std::int64_t NextId(std::string_view table, std::string_view column = "id");
    // After rows were stored with their ids (a copy), ids the database makes
    // itself continue above them. SQLite does so by itself.
    virtual void SyncIdentity(std::string_view /*table*/, std::string_view /*column*/ = "id") {}
    // An expression for the database's clock in whole seconds: workers on
    // several machines compare heartbeats by one clock.
    virtual std::string NowSecondsSql() const { return "CAST(strftime('%s', 'now') AS INTEGER)"; }
    // Ends a SELECT that locks the rows it reads, passing over rows another
    // transaction has locked. SQLite locks the whole file at BEGIN instead.
    virtual std::string LockRowsSql() const { return {}; }
    // A schema script or statement of data/, written for SQLite, in this
    // database's types.
    virtual std::string AdaptSchema(std::string_view sqliteSchema) const {
        return std::string(sqliteSchema);
    }
    // Rebuilds the file to reclaim space.
    virtual void CompactDatabaseFile() = 0;
    // The space the database takes on disk, in bytes.
    virtual std::uintmax_t StoredBytes() = 0;

    virtual const std::filesystem::path& File() const = 0;
    // For messages: the file, or a shared database's address without its
    // password.
    virtual std::string Name() const = 0;
    // Opened for reading only (a file or folder this process may not write):
    // every write fails.
    virtual bool IsReadOnly() const = 0;
};

} // namespace corvane::store
