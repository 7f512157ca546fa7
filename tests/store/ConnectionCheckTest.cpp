/*
 * Checks that the connection test returns an empty string on success and otherwise a reason that
 * helps the user, with the password kept out of it.
 */
#include "store/ConnectionCheck.h"

#include "support/PgServer.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

using namespace std::chrono_literals;

TEST(ConnectionCheckTest, ALiveServerConnectsAndADeadOneSaysWhy) {
    EXPECT_EQ(CheckDatabaseConnection(test::PgServer::Shared().NewDatabase(), "", 5s), "");

    struct Case {
        std::string url;
        std::string reasonPart;
    };
    // The three fail at different points: no server answers, the server lacks the database, and
    // the text is not a URL of the expected form.
    const Case cases[] = {
        // Nothing listens on port 1.
        {"postgresql://team@127.0.0.1:1/shared", "127.0.0.1"},
        {test::PgServer::Shared().Url("no_such_database"), "no_such_database"},
        {"host=db dbname=x", "postgresql://"},
    };
    for (const Case& c : cases) {
        const std::string problem = CheckDatabaseConnection(c.url, "secret", 5s);
        EXPECT_NE(problem.find(c.reasonPart), std::string::npos) << c.url << ": " << problem;
        EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
    }
}

} // namespace
} // namespace corvane::store
