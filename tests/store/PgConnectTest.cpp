/*
 * Checks connecting through libpq: the password handed over beside the URL must reach the
 * connection, and a failure must name the database by its label without showing the password.
 */
#include "store/PgConnect.h"

#include "store/Database.h"
#include "support/PgServer.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

using namespace std::chrono_literals;

TEST(PgConnectTest, AGivenPasswordGoesToLibpqAndNeverIntoTheMessage) {
    const std::string url = test::PgServer::Shared().NewDatabase();
    const PgConn withPassword = PgConnect(url, "geheim", 5s, "the test database");
    EXPECT_STREQ(PQpass(withPassword.get()), "geheim");
    EXPECT_STREQ(PQparameterStatus(withPassword.get(), "client_encoding"), "UTF8");
    // The same URL with an empty password shows that the text seen above came from the argument
    // and not from the URL.
    const PgConn without = PgConnect(url, "", 5s, "the test database");
    EXPECT_STRNE(PQpass(without.get()), "geheim");

    try {
        // The call has to throw; ADD_FAILURE catches a silent success.
        PgConnect("postgresql://team@127.0.0.1:1/shared", "geheim", 5s, "the team's database");
        ADD_FAILURE() << "nothing listens on port 1";
    } catch (const DbError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("the team's database"), std::string::npos) << message;
        EXPECT_EQ(message.find("geheim"), std::string::npos) << message;
    }
}

} // namespace
} // namespace corvane::store
