/*
 * Opens a libpq connection with fixed session options and hands it over as an owning pointer, or
 * throws.
 */
#include "store/PgConnect.h"

#include "store/Database.h"

#include <libpq-fe.h>

#include <vector>

namespace corvane::store {

void PgConnFinish::operator()(pg_conn* conn) const noexcept {
    PQfinish(conn);
}

PgConn PgConnect(const std::string& url, const std::string& password,
                 std::chrono::seconds connectTimeout, const std::string& what) {
    // Later keywords override what the URL says.
    const std::string timeout = std::to_string(connectTimeout.count());
    // The two lists are matched by index and end at a null keyword, so they must grow together.
    // The final argument 1 of PQconnectdbParams makes libpq expand the URL given as "dbname".
    std::vector<const char*> keywords{"dbname", "client_encoding", "application_name",
                                      "connect_timeout"};
    std::vector<const char*> values{url.c_str(), "UTF8", "corvane", timeout.c_str()};
    if (!password.empty()) {
        keywords.push_back("password");
        values.push_back(password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PgConn conn(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (!conn) {
        throw DbError("cannot connect to the database: out of memory");
    }
    // A failed attempt still yields a connection object, whose message is copied before unwinding
    // frees it.
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        throw DbError("cannot connect to " + what + ": " + PQerrorMessage(conn.get()));
    }
    return conn;
}

} // namespace corvane::store
