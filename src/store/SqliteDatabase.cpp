/*
 * Runs SQL on one SQLite connection, taking and returning GBK text while the file holds UTF-8.
 * Exec and Query both get a bound statement from Prepare, which keeps compiled statements in a
 * cache, then step it to its end and let ResetOnExit return it for reuse. SQLite errors go through
 * Fail, which picks the exception type by the result code. The connection is opened without
 * SQLite's own mutex, so two threads must not use one object at the same time.
 */
#include "store/SqliteDatabase.h"

#include "base/DebugLog.h"
#include "base/PrivateFile.h"
#include "templates/GbkCodec.h"

#include <sqlite3.h>

#include <cstdio>

namespace corvane::store {
namespace {

// A whole statement cache is cheap to rebuild; the bound keeps it from growing
// with statements that differ in their text.
constexpr std::size_t kMaxCachedStatements = 128;

// Returns a cached statement to its unused state however the caller leaves.
class ResetOnExit {
public:
    // Declared right after Prepare by its users. A statement left unreset would keep its read
    // transaction open and refuse new bindings; clearing the bindings also frees the copied texts.
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Extended result codes carry the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// These codes mean that the values were refused, not that the database is unusable: a unique
// violation, 2067, has the primary code 19, SQLITE_CONSTRAINT. Fail turns them into DbRowError so
// a caller can tell the two apart.
bool IsRowRefusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH;
}

// Judges what SQLite left unparsed after the first statement. A trailing SQL comment is not blank
// here, so Prepare refuses it as well.
bool OnlyBlanksAndSemicolons(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ';' && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
            return false;
        }
    }
    return true;
}

// The type is asked first because reading a column may convert it. Text is converted to GBK, a
// blob keeps its bytes unchanged though both come back as std::string, and SQL NULL becomes
// nullptr.
SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Utf8ToGbk(std::string_view(
            text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return std::string(bytes,
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    default:
        return nullptr;
    }
}

// A WAL database can be read only where its -shm file can be made or is
// already there. In a folder nobody may write, with no -wal left behind,
// there is no writer whose changes a reader could miss, so the file is read
// as it stands.
bool NeedsImmutableOpen(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, so the current folder is tested instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    return !MayWrite(folder) && !std::filesystem::exists(file.string() + "-wal", error);
}

// Percent, question mark and hash have a meaning in a URI and are escaped, so "a#1.jdb" becomes
// "a%231.jdb"; unescaped, the name would end at the hash. With immutable=1 SQLite takes no locks
// and looks for no changes by others.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

} // namespace

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, OpenMode mode,
                                         std::chrono::milliseconds busyTimeout) {
    return std::make_unique<SqliteDatabase>(file, mode, busyTimeout);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, OpenMode mode,
                               std::chrono::milliseconds busyTimeout)
    : file_(file) {
    const int access = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                       : mode == OpenMode::CreateIfMissing
                           ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                           : SQLITE_OPEN_READWRITE;
    // SQLITE_OPEN_URI is set just for this case; otherwise the plain path is passed and needs no
    // escaping.
    const bool immutable = mode == OpenMode::ReadOnly && NeedsImmutableOpen(file);
    const int flags = access | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? ImmutableUri(file) : file.string();
    const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and the destructor does not run
    // for a constructor that throws, so the handle has to be closed here.
    try {
        if (code != SQLITE_OK) {
            Fail(code, "cannot open " + file.string());
        }
        sqlite3_extended_result_codes(db_, 1);
        // Set before the first query, so that reading the schema already waits for a lock held by
        // another program.
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
        // Reading the schema proves the file is a database before anything is
        // written; an existing file without tables is left exactly as it is.
        const auto tables = QueryOne("SELECT count(*) AS n FROM sqlite_master");
        if (mode == OpenMode::CreateIfMissing ||
            (mode == OpenMode::ExistingOnly && tables->Int("n") > 0)) {
            // The WAL mode is stored in the file, but the synchronous level belongs to this
            // connection and has to be set at each open.
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        Close();
        throw;
    }
}

bool SqliteDatabase::IsReadOnly() const {
    // Asks SQLite rather than the open mode, because a read-write open of a write-protected file
    // falls back to read-only.
    return sqlite3_db_readonly(db_, "main") == 1;
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

// Statements are finalized before the connection, since sqlite3_close_v2 would otherwise keep it
// alive until the last one is gone. A second call finds an empty cache and a null handle, and does
// nothing.
void SqliteDatabase::Close() noexcept {
    for (auto& [sql, statement] : cache_) {
        sqlite3_finalize(statement);
    }
    cache_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Does not return. It must run before the failed statement is reset or another call is made on the
// connection, because the message is the connection's latest one; without a handle the text comes
// from the code alone.
void SqliteDatabase::Fail(int code, std::string_view context) const {
    std::string message(context);
    message += ": ";
    message += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    message += " (" + file_.string() + ")";
    if (IsBusy(code)) {
        throw DbBusyError(message);
    }
    if (IsRowRefusal(code)) {
        throw DbRowError(message);
    }
    throw DbError(message);
}

// Returns a statement with its values bound and ready to step. The cache is keyed by the UTF-8
// text, so calls that differ only in their values share one compiled statement, while values
// written into the SQL each take a new entry.
sqlite3_stmt* SqliteDatabase::Prepare(std::string_view sql, const SqlParams& params) {
    std::string utf8 = GbkToUtf8(sql);
    sqlite3_stmt* statement = nullptr;
    if (const auto cached = cache_.find(utf8); cached != cache_.end()) {
        statement = cached->second;
    } else {
        const char* tail = nullptr;
        // The length includes the terminating zero, which spares SQLite a copy of the text. The
        // tail points into this string and is therefore checked before the string is moved into
        // the cache.
        const int code = sqlite3_prepare_v3(db_, utf8.c_str(), static_cast<int>(utf8.size() + 1),
                                            SQLITE_PREPARE_PERSISTENT, &statement, &tail);
        if (code != SQLITE_OK) {
            Fail(code, "cannot prepare \"" + utf8 + "\"");
        }
        // A null statement means that the text was empty or just a comment.
        if (statement == nullptr || !OnlyBlanksAndSemicolons(tail)) {
            sqlite3_finalize(statement);
            throw DbError("expected exactly one statement: " + utf8);
        }
        // The whole cache is dropped at 128 entries. No cached statement is running at this point,
        // since Exec and Query finish theirs before they return, and the new one is not in the
        // cache yet.
        if (cache_.size() >= kMaxCachedStatements) {
            for (auto& [text, old] : cache_) {
                sqlite3_finalize(old);
            }
            cache_.clear();
        }
        cache_.emplace(std::move(utf8), statement);
    }
    // A statement left with too few values would run with NULL in the remaining places, so the
    // counts must agree exactly.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != params.size()) {
        throw DbError("statement expects " +
                      std::to_string(sqlite3_bind_parameter_count(statement)) + " values, got " +
                      std::to_string(params.size()) + ": " + GbkToUtf8(sql));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers its parameters from 1.
        const int index = static_cast<int>(i + 1);
        int code = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&params[i])) {
            code = sqlite3_bind_double(statement, index, *real);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            const std::string utf8Text = GbkToUtf8(*text);
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the converted
            // string ends with this branch, before the statement is stepped.
            code = sqlite3_bind_text64(statement, index, utf8Text.data(), utf8Text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) {
            // The caller's ResetOnExit does not exist yet, so values already bound are cleared
            // here.
            sqlite3_clear_bindings(statement);
            Fail(code, "cannot bind value " + std::to_string(index));
        }
    }
    return statement;
}

void SqliteDatabase::Step(sqlite3_stmt* statement, std::string_view sql) {
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) {
        Fail(code, "statement failed: " + GbkToUtf8(sql));
    }
}

void SqliteDatabase::Exec(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = Prepare(sql, params);
    ResetOnExit reset(statement);
    Step(statement, sql);
}

// Takes UTF-8, unlike Exec, and may hold many statements without parameters; none enter the cache.
// Execution stops at the first error, and statements already done stay done unless a transaction
// encloses them.
void SqliteDatabase::ExecScript(std::string_view utf8Script) {
    const std::string script(utf8Script);
    char* error = nullptr;
    const int code = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed, as Fail leaves by an exception.
        const std::string message = error != nullptr ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        Fail(code, "script failed: " + message);
    }
}

// Collects the full result before returning, so the rows stay valid after the statement is reset,
// and a failure halfway yields an exception rather than a partial result.
std::vector<Row> SqliteDatabase::Query(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = Prepare(sql, params);
    ResetOnExit reset(statement);
    const int columns = sqlite3_column_count(statement);
    // One list of column names is shared by the rows of a result instead of being copied into
    // each.
    auto names = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < columns; ++i) {
        names->push_back(Utf8ToGbk(sqlite3_column_name(statement, i)));
    }
    std::vector<Row> rows;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            values.push_back(ColumnValue(statement, i));
        }
        rows.emplace_back(names, std::move(values));
    }
    if (code != SQLITE_DONE) {
        Fail(code, "query failed: " + GbkToUtf8(sql));
    }
    return rows;
}

std::int64_t SqliteDatabase::LastInsertId() {
    return sqlite3_last_insert_rowid(db_);
}

// Counts the latest INSERT, UPDATE or DELETE on this connection; a SELECT in between leaves the
// number as it was.
std::int64_t SqliteDatabase::ChangedRows() {
    return sqlite3_changes64(db_);
}

// Replaces the NORMAL level set at opening, under which a power loss may undo the latest commits;
// the change holds for this connection.
void SqliteDatabase::MakeCommitsDurable() {
    // In WAL mode FULL syncs the log at every commit.
    Exec("PRAGMA synchronous=FULL");
}

// Another writer's lock is waited for up to the busy timeout, then DbBusyError is thrown before
// any work is done. Transactions do not nest: a second Begin fails.
void SqliteDatabase::Begin() {
    // Taking the write lock at once keeps two writers from deadlocking later.
    Exec("BEGIN IMMEDIATE");
}

void SqliteDatabase::Commit() {
    Exec("COMMIT");
}

void SqliteDatabase::Rollback() {
    Exec("ROLLBACK");
}

// False means either no row or a failed query; just the log tells them apart.
bool SqliteDatabase::Probe(std::string_view sql, const SqlParams& params) noexcept {
    try {
        return !Query(sql, params).empty();
    } catch (const std::exception& error) {
        DebugLog(std::string("probe failed: ") + error.what());
        return false;
    }
}

// Views count as tables, and the name is compared without regard to ASCII case, as SQLite itself
// does.
bool SqliteDatabase::TableExists(std::string_view table) {
    return Probe("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                 "COLLATE NOCASE",
                 {std::string(table)});
}

bool SqliteDatabase::ColumnExists(std::string_view table, std::string_view column) {
    return Probe("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
                 {std::string(table), std::string(column)});
}

bool SqliteDatabase::IndexExists(std::string_view index) {
    return Probe("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE",
                 {std::string(index)});
}

void SqliteDatabase::CompactDatabaseFile() {
    // SQLite refuses VACUUM inside a transaction, so none may be open here.
    Exec("VACUUM");
    // The rebuilt pages sit in the WAL until a checkpoint; only then does the
    // file itself shrink.
    Query("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The file and its write-ahead log; a part that is not there counts 0.
std::uintmax_t SqliteDatabase::StoredBytes() {
    std::error_code missing;
    // The error_code overload is reset on success, so a missing first file does not affect the
    // second size.
    const auto size = [&](const std::filesystem::path& path) {
        const auto bytes = std::filesystem::file_size(path, missing);
        return missing ? std::uintmax_t{0} : bytes;
    };
    return size(file_) + size(file_.string() + "-wal");
}

} // namespace corvane::store
