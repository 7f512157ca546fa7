#pragma once

#include <chrono>
#include <memory>
#include <string>

struct pg_conn;

// One connection to a PostgreSQL server, made the same way wherever the
// program connects.
namespace corvane::store {

struct PgConnFinish {
    void operator()(pg_conn* conn) const noexcept;
};
using PgConn = std::unique_ptr<pg_conn, PgConnFinish>;

// Connects to the URL with UTF-8 text. A password given here (from the
// keyring) goes to libpq alone, never into the URL, a file or a message.
// Throws DbError with the server's reason, naming `what`.
PgConn PgConnect(const std::string& url, const std::string& password,
                 std::chrono::seconds connectTimeout, const std::string& what);

} // namespace corvane::store
