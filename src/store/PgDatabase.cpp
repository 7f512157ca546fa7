/*
 * Runs the program's SQLite-style SQL on one libpq connection, turning GBK text into UTF-8 on the
 * way out and back on the way in. Exec and Query pass through RunGuarded, which wraps Run in a
 * savepoint while a transaction is open; scripts and transaction commands go through RunPlain.
 * Both ways start with ReconnectIfLost and end in Check, which picks the exception class by
 * SQLSTATE. The flag inTransaction_ steers savepoints and reconnecting alike, so transactions have
 * to be opened and closed through Begin, Commit and Rollback, not by SQL passed to Exec.
 */
#include "store/PgDatabase.h"

#include "base/AsciiText.h"
#include "base/DebugLog.h"
#include "store/PgConnect.h"
#include "store/PgDialect.h"
#include "store/StoreChoice.h"
#include "templates/GbkCodec.h"

#include <libpq-fe.h>

#include <charconv>

namespace corvane::store {
namespace {

// Type oids of the results (catalog/pg_type_d.h, a server header).
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

constexpr std::chrono::seconds kConnectTimeout{10};

constexpr const char* kSavepoint = "SAVEPOINT corvane_statement";
constexpr const char* kReleaseSavepoint = "RELEASE SAVEPOINT corvane_statement";
constexpr const char* kRollbackSavepoint = "ROLLBACK TO SAVEPOINT corvane_statement";

// Matches by prefix: "23" covers a whole class, such as 23505 for a duplicate key, while a
// five-character code matches itself alone. An empty state matches none of the codes.
bool SqlStateIn(std::string_view state, std::initializer_list<std::string_view> codes) {
    for (const std::string_view code : codes) {
        if (state.starts_with(code)) {
            return true;
        }
    }
    return false;
}

// Text that does not start with a number gives 0. Exec relies on this for commands that report no
// row count.
template <typename Number> Number Parsed(std::string_view text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

SqlValue CellValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column) != 0) {
        return nullptr;
    }
    const std::string_view text(PQgetvalue(result, row, column),
                                static_cast<std::size_t>(PQgetlength(result, row, column)));
    switch (PQftype(result, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        return Parsed<std::int64_t>(text);
    case kFloat4Oid:
    case kFloat8Oid:
        return Parsed<double>(text);
    case kNumericOid:
        // SUM of integers is numeric; whole values stay integers.
        if (text.find_first_of(".eEN") == std::string_view::npos) {
            // "42" becomes the integer 42, but "42.0" has a point and becomes a double.
            return Parsed<std::int64_t>(text);
        }
        return Parsed<double>(text);
    case kBoolOid:
        return std::int64_t{text == "t" ? 1 : 0};
    case kByteaOid: {
        std::size_t length = 0;
        // libpq allocates the decoded bytes, so they are copied into the string and then released
        // with PQfreemem.
        unsigned char* bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.data()), &length);
        std::string value(reinterpret_cast<const char*>(bytes), length);
        PQfreemem(bytes);
        return value;
    }
    default:
        return Utf8ToGbk(text);
    }
}

// Strings are held as GBK and need converting. For a null value Run ignores this text and sends a
// null pointer.
std::string ParameterText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return GbkToUtf8(*text);
    }
    return ValueText(value);
}

void NoticeToDebugLog(void*, const char* message) {
    DebugLog(std::string("postgresql: ") + message);
}

} // namespace

void PgDatabase::ResultFree::operator()(pg_result* result) const noexcept {
    PQclear(result);
}

PgDatabase::PgDatabase(const std::string& url, std::filesystem::path standIn,
                       std::chrono::milliseconds busyTimeout, const std::string& password)
    : standIn_(std::move(standIn)), name_(UrlForDisplay(url)), busyTimeout_(busyTimeout) {
    // From here on conn_ is a raw pointer that this object must finish. If PgConnect throws, there
    // is nothing to release yet.
    conn_ = PgConnect(url, password, kConnectTimeout, name_).release();
    PQsetNoticeProcessor(conn_, NoticeToDebugLog, nullptr);
    // The destructor does not run when a constructor throws, so the connection has to be closed
    // here.
    try {
        SetUpSession();
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PgDatabase::~PgDatabase() {
    PQfinish(conn_);
}

// Settings made here last for the session and vanish with it, which is why ReconnectIfLost calls
// this again. The false argument keeps lock_timeout beyond the current transaction; a busyTimeout_
// of 5000 is sent as "5000ms".
void PgDatabase::SetUpSession() {
    Run("SELECT set_config('lock_timeout', ?, false)",
        {std::to_string(busyTimeout_.count()) + "ms"});
    const Result readOnly = Run("SELECT current_setting('transaction_read_only')", {});
    readOnly_ = std::string_view(PQgetvalue(readOnly.get(), 0, 0)) == "on";
}

// A server restart or a dropped connection is mended between transactions;
// inside one, the transaction is lost and its statement fails.
void PgDatabase::ReconnectIfLost() {
    // PQstatus reports only what libpq has already noticed, so the statement that meets the break
    // still fails and a later one reconnects.
    if (PQstatus(conn_) == CONNECTION_OK || inTransaction_) {
        return;
    }
    DebugLog("store: connection to " + standIn_.string() + " lost; connecting again");
    PQreset(conn_);
    // A failed reset is not reported here: the caller's statement then fails on the dead
    // connection and Check throws.
    if (PQstatus(conn_) == CONNECTION_OK) {
        SetUpSession();
    }
}

void PgDatabase::Check(const Result& result, std::string_view context) {
    // libpq returns a null result when it could not produce one, for example when out of memory.
    // There is no SQLSTATE then, the message comes from the connection, and the error ends up as a
    // plain DbError.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return;
    }
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view code = state != nullptr ? state : "";
    std::string message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    message = std::string(context) + ": " + message + " (" + standIn_.string() + ")";
    // Lock waits past lock_timeout, deadlocks and serialisation conflicts
    // pass when tried again later, as SQLite's busy file does.
    if (SqlStateIn(code, {"55P03", "40P01", "40001"})) {
        throw DbBusyError(message);
    }
    // Constraints and values the column cannot take refuse this row only.
    if (SqlStateIn(code, {"23", "22", "54000"})) {
        throw DbRowError(message);
    }
    throw DbError(message);
}

PgDatabase::Result PgDatabase::Run(std::string_view sql, const SqlParams& params) {
    ReconnectIfLost();
    std::size_t expected = 0;
    const std::string text = NumberedPlaceholders(GbkToUtf8(sql), expected);
    // Checked before anything is sent, so a wrong number of values never reaches the server.
    if (expected != params.size()) {
        throw DbError("statement expects " + std::to_string(expected) + " values, got " +
                      std::to_string(params.size()) + ": " + GbkToUtf8(sql));
    }
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
        texts.push_back(ParameterText(value));
    }
    // The pointers are taken in a second loop, once texts is complete, because they point into its
    // strings. Both vectors must outlive the PQexecParams call. A null pointer means SQL NULL,
    // whereas an empty string stays an empty string.
    for (std::size_t i = 0; i < params.size(); ++i) {
        values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr
                                                                           : texts[i].c_str());
    }
    // Without parameter types the server infers them from the statement. The last 0 asks for
    // results as text, the form CellValue parses.
    Result result(PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
    Check(result, "statement failed: " + text);
    return result;
}

// PostgreSQL refuses every further statement of a transaction after an error until it is rolled
// back, at least to a savepoint. Each statement inside a transaction therefore costs two extra
// commands.
PgDatabase::Result PgDatabase::RunGuarded(std::string_view sql, const SqlParams& params) {
    if (!inTransaction_) {
        return Run(sql, params);
    }
    RunPlain(kSavepoint);
    try {
        Result result = Run(sql, params);
        RunPlain(kReleaseSavepoint);
        return result;
    } catch (...) {
        try {
            // Rolling back leaves the savepoint itself in place; the next one of the same name
            // hides it, and the end of the transaction clears both. A failure here is only logged,
            // so the caller gets the original error.
            RunPlain(kRollbackSavepoint);
        } catch (const std::exception& error) {
            DebugLog(std::string("cannot roll back a failed statement: ") + error.what());
        }
        throw;
    }
}

// The text goes out as it is: it must already be UTF-8, and "?" is not renumbered. For several
// statements PQexec stops at the first error.
void PgDatabase::RunPlain(const std::string& utf8Sql) {
    ReconnectIfLost();
    Check(Result(PQexec(conn_, utf8Sql.c_str())), "statement failed: " + utf8Sql);
}

void PgDatabase::Exec(std::string_view sql, const SqlParams& params) {
    const Result result = RunGuarded(sql, params);
    // An UPDATE of three rows reports "3"; CREATE TABLE reports an empty text, which gives 0. If
    // the statement throws, the earlier count stays.
    changed_ = Parsed<std::int64_t>(PQcmdTuples(result.get()));
}

void PgDatabase::ExecScript(std::string_view utf8Script) {
    RunPlain(std::string(utf8Script));
}

std::vector<Row> PgDatabase::Query(std::string_view sql, const SqlParams& params) {
    const Result result = RunGuarded(sql, params);
    const int columns = PQnfields(result.get());
    // One list of column names is shared by the rows of a result.
    auto names = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < columns; ++i) {
        names->push_back(Utf8ToGbk(PQfname(result.get(), i)));
    }
    std::vector<Row> rows;
    const int count = PQntuples(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            values.push_back(CellValue(result.get(), row, column));
        }
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

// lastval() follows the session's latest nextval on any sequence, so this must be asked right
// after the insert. In a session that has drawn no value yet the server raises an error.
std::int64_t PgDatabase::LastInsertId() {
    return QueryOne("SELECT lastval() AS id")->Int("id");
}

void PgDatabase::MakeCommitsDurable() {
    // The server's default; a server set to asynchronous commits is overruled
    // for this session.
    Query("SELECT set_config('synchronous_commit', 'on', false)");
}

void PgDatabase::Begin() {
    RunPlain("BEGIN");
    // Set only once BEGIN has succeeded, so BEGIN itself may still reconnect.
    inTransaction_ = true;
}

void PgDatabase::Commit() {
    // A failed COMMIT ends the transaction too.
    inTransaction_ = false;
    RunPlain("COMMIT");
}

void PgDatabase::Rollback() {
    // Clearing the flag first lets RunPlain reconnect if the connection broke during the
    // transaction. ROLLBACK then finds no open transaction, which the server answers with a mere
    // warning.
    inTransaction_ = false;
    RunPlain("ROLLBACK");
}

// A failed query also answers false, so "absent" can mean "could not look".
bool PgDatabase::Probe(std::string_view sql, const SqlParams& params) noexcept {
    try {
        return !Query(sql, params).empty();
    } catch (const std::exception& error) {
        DebugLog(std::string("probe failed: ") + error.what());
        return false;
    }
}

bool PgDatabase::TableExists(std::string_view table) {
    return Probe("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                 "AND lower(table_name) = lower(?)",
                 {std::string(table)});
}

bool PgDatabase::ColumnExists(std::string_view table, std::string_view column) {
    return Probe("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                 "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)",
                 {std::string(table), std::string(column)});
}

bool PgDatabase::IndexExists(std::string_view index) {
    return Probe("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                 "AND lower(indexname) = lower(?)",
                 {std::string(index)});
}

// The id comes from the column's identity sequence, moved past every stored
// id (rows given their id, as the installation data is) under a table lock:
// two programs asking at once get different ids. A column without a
// sequence gives MAX+1 under the same lock. pg_get_serial_sequence takes the
// column name as written, so it gets the folded one.
std::int64_t PgDatabase::NextId(std::string_view table, std::string_view column) {
    const std::string name = QuotedIdentifier(table);
    const std::string field = QuotedIdentifier(column);
    // LOCK TABLE needs a transaction. In a caller's own transaction the lock stays until the
    // caller ends it, holding up other writers of the table meanwhile.
    const bool ownTransaction = !inTransaction_;
    std::optional<Transaction> transaction;
    if (ownTransaction) {
        transaction.emplace(*this);
    }
    // This mode conflicts with itself and with inserts, updates and deletes, but not with plain
    // reads.
    Exec("LOCK TABLE " + name + " IN SHARE ROW EXCLUSIVE MODE");
    // With the sequence at 5 and a highest stored id of 9, GREATEST gives 9 and setval stores and
    // returns 10; the next identity insert gets 11. An unused sequence on an empty table gives 1.
    // Sequence changes are not undone by a rollback, so ids may have gaps.
    const auto fromSequence = QueryOne(
        "SELECT setval(s.seq, GREATEST(COALESCE(pg_sequence_last_value(s.seq), 0), (SELECT "
        "COALESCE(MAX(" +
            field + "), 0) FROM " + name +
            ")) + 1) AS id FROM (SELECT CAST(pg_get_serial_sequence(?, ?) AS regclass) AS seq) s "
            "WHERE s.seq IS NOT NULL",
        {std::string(table), AsciiLower(column)});
    const std::int64_t id =
        fromSequence ? fromSequence->Int("id") : Database::NextId(table, column);
    if (transaction) {
        transaction->Commit();
    }
    return id;
}

void PgDatabase::SyncIdentity(std::string_view table, std::string_view column) {
    const std::string name = QuotedIdentifier(table);
    const std::string field = QuotedIdentifier(column);
    // With a highest id of 9 the sequence is set to 9 as used, so 10 comes next; an empty table
    // sets 1 as unused, so 1 comes next. Unlike NextId this can move a sequence backwards, and it
    // takes no table lock.
    Query("SELECT setval(s.seq, COALESCE(m.top, 1), m.top IS NOT NULL) FROM (SELECT "
          "CAST(pg_get_serial_sequence(?, ?) AS regclass) AS seq) s, (SELECT MAX(" +
              field + ") AS top FROM " + name + ") m WHERE s.seq IS NOT NULL",
          {std::string(table), AsciiLower(column)});
}

std::string PgDatabase::AdaptSchema(std::string_view sqliteSchema) const {
    return PgSchemaText(sqliteSchema);
}

std::string PgDatabase::NowSecondsSql() const {
    // clock_timestamp() keeps moving inside a transaction, where now() would stay at its start.
    return "CAST(EXTRACT(EPOCH FROM clock_timestamp()) AS BIGINT)";
}

// VACUUM cannot run inside a transaction, so none may be open when this is called.
void PgDatabase::CompactDatabaseFile() {
    // Plain VACUUM: space of deleted rows is reused and trailing free pages
    // are given back, without locking out the other programs as VACUUM FULL
    // would.
    RunPlain("VACUUM");
}

// Counts the whole database on the server, including tables that other programs keep in it.
std::uintmax_t PgDatabase::StoredBytes() {
    const auto row = QueryOne("SELECT pg_database_size(current_database()) AS bytes");
    return row ? static_cast<std::uintmax_t>(row->Int("bytes")) : 0;
}

} // namespace corvane::store
