/*
 * Tests a shared database's address by making one connection through PgConnect and turning a
 * DbError into the returned text; exceptions of other types pass on to the caller.
 */
#include "store/ConnectionCheck.h"

#include "store/Database.h"
#include "store/PgConnect.h"
#include "store/StoreChoice.h"

namespace corvane::store {

std::string CheckDatabaseConnection(const std::string& url, const std::string& password,
                                    std::chrono::seconds timeout) {
    if (!IsDatabaseUrl(url)) {
        return "not a postgresql:// URL";
    }
    try {
        PgConnect(url, password, timeout, UrlForDisplay(url));
        return {};
    } catch (const DbError& error) {
        return error.what();
    }
}

} // namespace corvane::store
