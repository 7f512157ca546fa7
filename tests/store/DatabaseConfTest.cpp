/*
 * Checks how a data folder remembers the database URL for the next start. StoreDatabaseUrl writes
 * it and answers with an empty text on success or a problem text on refusal; the tests then
 * compare the file, StoredDatabaseUrl and ChooseStore. A refused text must leave the earlier URL
 * in force.
 */
#include "store/DatabaseConf.h"

#include "store/StoreChoice.h"
#include "support/ScopedEnv.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseConfTest, AStoredUrlIsWhatTheNextStartChoosesAndEmptyRemovesIt) {
    const test::ScopedEnv unset("CORVANE_DB", "");
    // With no umask bits set, the owner-only mode checked below has to come from the code that
    // writes the file.
    const test::ScopedUmask loose(000);
    test::TempDir dir;
    const fs::path folder = dir / "data";
    const std::string url = "postgresql://team@db:5433/shared";
    ASSERT_EQ(StoreDatabaseUrl(folder, url), "");
    EXPECT_EQ(fs::status(folder / kDatabaseConfFile).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(StoredDatabaseUrl(folder), url);
    EXPECT_EQ(ChooseStore(std::nullopt, folder).url, url);

    ASSERT_EQ(StoreDatabaseUrl(folder, ""), "");
    EXPECT_FALSE(fs::exists(folder / kDatabaseConfFile));
    EXPECT_FALSE(ChooseStore(std::nullopt, folder).url);
    EXPECT_EQ(StoreDatabaseUrl(folder, ""), ""); // nothing left to remove
}

TEST(DatabaseConfTest, PasswordsAndTextsThatAreNoUrlAreNotStored) {
    const char* const refused[] = {"postgresql://team:secret@db/shared",
                                   "postgresql://team@db/shared?password=secret",
                                   "host=db dbname=shared", "/home/me/data"};
    for (const char* url : refused) {
        test::TempDir dir;
        // The line ends in a newline, which the reader must strip to give the text compared below.
        test::WriteFileBytes(dir / kDatabaseConfFile, "postgresql://old@db/kept\n");
        const std::string problem = StoreDatabaseUrl(dir.Path(), url);
        EXPECT_FALSE(problem.empty()) << url;
        EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
        EXPECT_EQ(StoredDatabaseUrl(dir.Path()), "postgresql://old@db/kept") << url;
    }
}

TEST(DatabaseConfTest, ThePasswordKeyNamesUserServerPortAndDatabaseOnly) {
    EXPECT_EQ(PasswordKey("postgresql://team@db:5433/shared"), "db/team@db:5433/shared");
    // Password and query are dropped, and a port the URL leaves out is left out of the key too.
    EXPECT_EQ(PasswordKey("postgresql://team:pw@db/shared?sslmode=require"), "db/team@db/shared");
}

} // namespace
} // namespace corvane::store
