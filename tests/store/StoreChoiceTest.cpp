/*
 * Checks which database URL is chosen, which texts are refused and how a URL is shown to the user.
 * ChooseStore yields either a URL, no URL (the data folder is used) or a problem text, and
 * OpenChosenStore turns a problem into the Unusable status.
 */
#include "store/StoreChoice.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

TEST(StoreChoiceTest, TheOptionThenTheEnvironmentThenDbConfThenTheFolder) {
    test::TempDir dir;
    {
        const test::ScopedEnv unset("CORVANE_DB", "");
        EXPECT_FALSE(ChooseStore(std::nullopt, dir.Path()).url);
        test::WriteFileBytes(dir / "db.conf", "# the team's database\n\n  postgresql://db/team \n");
        // The comment line and the blank line are skipped and the spaces around the URL are cut
        // off.
        EXPECT_EQ(ChooseStore(std::nullopt, dir.Path()).url, "postgresql://db/team");
    }
    const test::ScopedEnv env("CORVANE_DB", "postgresql://env/x");
    // db.conf still holds its own URL here, so this shows the environment winning over it, and the
    // next line the option winning over both.
    EXPECT_EQ(ChooseStore(std::nullopt, dir.Path()).url, "postgresql://env/x");
    EXPECT_EQ(ChooseStore(std::string("postgres://opt/y"), dir.Path()).url, "postgres://opt/y");
}

TEST(StoreChoiceTest, APasswordInDbConfAndTextsThatAreNoUrlAreRefused) {
    const test::ScopedEnv unset("CORVANE_DB", "");
    struct Case {
        std::string conf;
        bool usable;
    };
    const Case cases[] = {
        {"postgresql://team:secret@db/team\n", false},
        {"postgresql://team@db/team?password=secret\n", false},
        {"postgresql://team@db/team?sslmode=require\n", true},
        {"host=db dbname=team\n", false},
        {"/home/me/folder\n", false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteFileBytes(dir / "db.conf", c.conf);
        const StoreChoice choice = ChooseStore(std::nullopt, dir.Path());
        EXPECT_EQ(choice.url.has_value(), c.usable) << c.conf;
        EXPECT_EQ(choice.problem.empty(), c.usable) << c.conf;
        // The problem text is shown to users, so it must not repeat the password it complains
        // about.
        EXPECT_EQ(choice.problem.find("secret"), std::string::npos);
        if (!c.usable) {
            EXPECT_EQ(OpenChosenStore(choice, dir.Path()).status, OpenStatus::Unusable);
        }
    }
    // Given on the command line or in the environment it is never stored.
    EXPECT_TRUE(ChooseStore(std::string("postgresql://u:pw@db/x"), "/nonexistent").url);
    EXPECT_EQ(UrlForDisplay("postgresql://u:pw@db:5433/x"), "postgresql://u@db:5433/x");
    // A user given as a query parameter moves in front of the host, the password is dropped and
    // the other parameters stay.
    EXPECT_EQ(UrlForDisplay("postgresql:///x?host=/tmp/s&user=u&password=pw"),
              "postgresql://u@/x?host=/tmp/s");
}

} // namespace
} // namespace corvane::store
