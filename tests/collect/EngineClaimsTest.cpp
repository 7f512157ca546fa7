/*
 * Checks that an engine belongs to one live worker at a time. A claim is a row of engineclaim with
 * the engine, the worker's name and a heartbeat, and EngineClaims objects with different worker
 * names on one database play the rival processes. Heartbeats are aged by SQL, so the 60 s time-out
 * passes without waiting. The parameterised tests run on SQLite files and on Postgres; the last
 * one needs Postgres row locks and two connections.
 */
#include "collect/EngineClaims.h"

#include "base/DebugLog.h"
#include "store/DataFolder.h"
#include "store/SharedDatabase.h"
#include "support/PgServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace corvane::collect {
namespace {

using namespace std::chrono_literals;

// A process of this machine that has ended: its pid names nobody now.
std::string EndedWorkerOfThisHost() {
    // The child leaves with _exit, so none of the test program's exit handlers run in it. waitpid
    // reaps it; until then the pid would still exist.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    const std::string self = ThisWorkerName();
    // A worker name ends in a colon and the pid. Everything up to the last colon is kept and the
    // pid replaced by that of the ended child.
    return self.substr(0, self.rfind(':') + 1) + std::to_string(child);
}

// Claims on the data folder's files and on a shared database alike.
class EngineClaimsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        opened_ = GetParam() ? store::OpenSharedDatabase(url_, dir_.Path())
                             : store::OpenDataFolder(dir_.Path());
        ASSERT_TRUE(opened_.store) << opened_.detail;
    }
    store::Database& Main() { return opened_.store->Main(); }

    test::TempDir dir_;
    std::string url_ = GetParam() ? test::PgServer::Shared().NewDatabase() : std::string();
    // Declared last, so the databases are closed before dir_ is destroyed.
    store::OpenResult opened_;
};

INSTANTIATE_TEST_SUITE_P(Backends, EngineClaimsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Postgres" : "Sqlite"; });

TEST_P(EngineClaimsTest, OneWorkerAtATimeUntilReleasedOrSilentPastTheTimeOut) {
    EngineClaims a(Main(), "host-a:1", 60s);
    EngineClaims b(Main(), "host-b:2", 60s);
    EXPECT_TRUE(a.Claim(7));
    EXPECT_TRUE(a.Claim(7));
    EXPECT_FALSE(b.Claim(7));
    EXPECT_TRUE(b.Claim(8));
    a.Release(7);
    EXPECT_TRUE(b.Claim(7));
    EXPECT_FALSE(a.Claim(7));

    // A renewed heartbeat keeps the claims; a stale one loses them.
    Main().Exec("UPDATE engineclaim SET heartbeat = heartbeat - 61");
    // The rows are now 61 s older, past the 60 s time-out. Renew refreshes both claims of b, 7 and
    // 8, before a tries to take one.
    b.Renew();
    EXPECT_FALSE(a.Claim(7));
    Main().Exec("UPDATE engineclaim SET heartbeat = heartbeat - 61");
    EXPECT_TRUE(a.Claim(7));
    EXPECT_TRUE(a.Claim(8));
    // Releasing what another worker holds changes nothing.
    b.Release(7);
    EXPECT_EQ(Main().QueryOne("SELECT worker FROM engineclaim WHERE engineid = 7")->Text("worker"),
              "host-a:1");
}

TEST_P(EngineClaimsTest, AnEndedProcessOfThisMachineLosesItsClaimsAtOnce) {
    EngineClaims ended(Main(), EndedWorkerOfThisHost(), 60s);
    EngineClaims elsewhere(Main(), "other-host:1", 60s);
    ASSERT_TRUE(ended.Claim(5));
    ASSERT_TRUE(elsewhere.Claim(6));
    EngineClaims next(Main(), ThisWorkerName(), 60s);
    // Both heartbeats are fresh, so only the ended pid can free engine 5. A pid on other-host
    // cannot be checked from here, and engine 6 stays taken.
    EXPECT_TRUE(next.Claim(5));
    EXPECT_FALSE(next.Claim(6));
}

TEST_P(EngineClaimsTest, HeldByOthersListsTheLiveClaimsOfOtherWorkers) {
    EngineClaims self(Main(), "host-a:1", 60s);
    EngineClaims other(Main(), "host-b:2", 60s);
    EngineClaims silent(Main(), "host-c:3", 60s);
    EngineClaims ended(Main(), EndedWorkerOfThisHost(), 60s);
    ASSERT_TRUE(self.Claim(1));
    ASSERT_TRUE(other.Claim(2));
    ASSERT_TRUE(other.Claim(3));
    ASSERT_TRUE(other.Claim(4));
    other.Release(4);
    ASSERT_TRUE(silent.Claim(5));
    Main().Exec("UPDATE engineclaim SET heartbeat = heartbeat - 61 WHERE engineid = 5");
    ASSERT_TRUE(ended.Claim(6));

    using Held = std::map<std::int64_t, std::string>;
    // Its own, released, silent and ended claims are not held by others.
    EXPECT_EQ(self.HeldByOthers(), (Held{{2, "host-b:2"}, {3, "host-b:2"}}));
    EXPECT_EQ(other.HeldByOthers(), (Held{{1, "host-a:1"}}));
    // What a renewed heartbeat keeps alive is listed again.
    silent.Renew();
    EXPECT_EQ(self.HeldByOthers().count(5), 1U);
}

TEST(SharedEngineClaimsTest, AClaimBeingTakenElsewhereIsPassedOverWithoutWaiting) {
    test::TempDir dir;
    const std::string url = test::PgServer::Shared().NewDatabase();
    auto first = store::OpenSharedDatabase(url, dir.Path());
    auto second = store::OpenSharedDatabase(url, dir.Path());
    ASSERT_TRUE(first.store && second.store);
    EngineClaims a(first.store->Main(), "host-a:1", 60s);
    // Claiming and releasing leaves a row behind for FOR UPDATE to lock.
    ASSERT_TRUE(a.Claim(7));
    a.Release(7);
    store::Database& other = second.store->Main();
    // The row lock lasts until this transaction ends, after the assertions.
    store::Transaction holding(other);
    other.Query("SELECT * FROM engineclaim WHERE engineid = 7 FOR UPDATE");
    std::vector<std::string> lines;
    const ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(a.Claim(7));
    // Passed over, not waited for until the lock time-out (which is logged).
    EXPECT_TRUE(lines.empty()) << lines.front();
}

} // namespace
} // namespace corvane::collect
