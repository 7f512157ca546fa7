/*
 * Holds the parts of the store that work with any SQL engine: reading result values leniently, the
 * rollback guard, and helpers built on the virtual Exec and Query. NextId goes through QueryOne
 * and QueryOne through Query, while the typed getters of Row find their value with At. A
 * Transaction keeps a reference to its Database, which must therefore outlive it.
 */
#include "store/Database.h"

#include "base/AsciiText.h"
#include "base/DebugLog.h"
#include "templates/GbkCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane::store {
namespace {

// Folds A to Z only, whatever the locale; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        return lower(x) == lower(y);
    });
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole trimmed text must be one number: " 12 " gives 12 and a blank text 0, but "12a" throws,
// as does "3.5" read as an integer, because parsing stops before the end.
template <typename Number> Number ParseNumber(std::string_view text, std::string_view column) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) {
        return 0;
    }
    Number value{};
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        throw DbError("column " + std::string(column) + " holds no number: " + std::string(text));
    }
    return value;
}

bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

} // namespace

std::string QuotedIdentifier(std::string_view name) {
    if (!IsPlainIdentifier(name)) {
        throw DbError("not a plain table or column name: " + std::string(name));
    }
    // No double quote passes the check above, so the name needs no escaping between the quotes.
    return '"' + AsciiLower(name) + '"';
}

Row::Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<SqlValue> values)
    : names_(std::move(names)), values_(std::move(values)) {}

const SqlValue& Row::At(std::string_view column) const {
    // The first match wins when a result has two columns of the same name.
    for (std::size_t i = 0; i < names_->size(); ++i) {
        if (SameName((*names_)[i], column)) {
            return values_.at(i);
        }
    }
    throw DbError("no column " + std::string(column) + " in the result");
}

bool Row::IsNull(std::string_view column) const {
    return std::holds_alternative<std::nullptr_t>(At(column));
}

std::string ValueText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        char buffer[32];
        // Writes the shortest text that reads back as the same double, 0.1 as "0.1". There is no
        // terminating zero, hence the length taken from result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    return {};
}

std::string Row::Text(std::string_view column) const {
    return ValueText(At(column));
}

std::int64_t Row::Int(std::string_view column) const {
    const SqlValue& value = At(column);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3; a stored text "2.5" throws
        // instead.
        return std::llround(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return ParseNumber<std::int64_t>(*text, column);
    }
    return 0;
}

double Row::Double(std::string_view column) const {
    const SqlValue& value = At(column);
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return ParseNumber<double>(*text, column);
    }
    return 0;
}

Transaction::Transaction(Database& db) : db_(db) {
    // When Begin throws, the object was never constructed, so the destructor does not run and
    // nothing is rolled back.
    db_.Begin();
}

Transaction::~Transaction() {
    if (done_) {
        return;
    }
    // The destructor may run while another exception unwinds the stack; one escaping here would
    // end the program, so a failed rollback is only logged.
    try {
        db_.Rollback();
    } catch (const std::exception& error) {
        DebugLog(std::string("rollback failed: ") + error.what());
    }
}

void Transaction::Commit() {
    db_.Commit();
    // Reached only when the commit succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

bool Database::ExecLogged(std::string_view sql, const SqlParams& params) noexcept {
    try {
        Exec(sql, params);
        return true;
    } catch (const std::exception& error) {
        // Converting and joining the message can throw too, and an exception leaving this noexcept
        // function would end the program.
        try {
            DebugLog("statement failed (" + std::string(error.what()) + "): " + GbkToUtf8(sql));
        } catch (...) {
            // Nothing is left to tell when logging itself runs out of memory.
        }
        return false;
    }
}

std::optional<Row> Database::QueryOne(std::string_view sql, const SqlParams& params) {
    // Every matching row is fetched before the first is kept, so a broad SELECT costs as much as
    // with Query.
    std::vector<Row> rows = Query(sql, params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::int64_t Database::NextId(std::string_view table, std::string_view column) {
    // Stored ids 3 and 7 give 8. On an empty table MAX is null, and null plus 1 stays null, which
    // becomes 1 below. Nothing is reserved here: two calls without an insert between them return
    // the same id.
    const auto row = QueryOne("SELECT MAX(" + QuotedIdentifier(column) + ")+1 AS MAXID FROM " +
                              QuotedIdentifier(table));
    if (!row || row->IsNull("MAXID")) {
        return 1;
    }
    return row->Int("MAXID");
}

} // namespace corvane::store
