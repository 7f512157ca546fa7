// Several corvane-cli searches, as on several machines, collect one
// catalogue into one shared database; one of them is killed part-way.
#include "collect/GeneratedSite.h"
#include "store/SettingsStore.h"
#include "store/SharedDatabase.h"
#include "support/CliProcess.h"
#include "support/LocalHttpServer.h"
#include "support/PgServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Engines 101 to 106 with 12 list pages each make 72 list pages, besides the company pages they
// link to.
constexpr int kEngines = 6;
constexpr int kFirstEngine = 101;
constexpr int kPages = 12;

// One machine: its own data folder, whose cookie store gives every request it
// sends a cookie naming it, so the site's log tells the workers apart.
struct Machine {
    Machine(const std::string& name) : name(name) {
        std::filesystem::create_directories(output / "out");
        // The fields are separated by tabs, and the last two are the cookie's name and value. The
        // host must be the loopback address the test server is reached at, or the cookie is not
        // sent.
        WriteFileBytes(local / "cookies.txt", "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\t"
                                              "FALSE\t0\tworker\t" +
                                                  name + "\n");
    }
    std::string name;
    TempDir local;
    TempDir output;
};

// Skips the 7 characters of "worker=" and takes two, so "worker=w1" gives "w1". Machine names must
// therefore be two characters long. A request without the cookie gives an empty string.
std::string WorkerOf(const HttpRequest& request) {
    const std::string cookie = request.Header("Cookie");
    const auto at = cookie.find("worker=");
    return at == std::string::npos ? std::string() : cookie.substr(at + 7, 2);
}

// The target "/big/e103/x.htm" gives 103. Targets of another form give 0, which is no engine's id
// here.
int EngineOf(const HttpRequest& request) {
    int engine = 0;
    return std::sscanf(request.target.c_str(), "/big/e%d/", &engine) == 1 ? engine : 0;
}

class SharedWorkersCliTest : public ::testing::Test {
protected:
    // The engines are inserted once into the shared database, and the workers then compete for the
    // same six rows.
    void SetUp() override {
        ServeGeneratedSite(server);
        auto opened = store::OpenSharedDatabase(url, setup.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        for (int id = kFirstEngine; id < kFirstEngine + kEngines; ++id) {
            InsertGeneratedEngine(opened.store->Main(), server.Url("/"), id, "list", kPages);
        }
        // Saves every hundred rows; a silent worker loses its engines after 2 s.
        store::WriteSetting(opened.store->Cominfo(), "AutoSave", "1");
        store::WriteSetting(opened.store->Cominfo(), "ClaimTimeout", "2");
    }

    // Workers get the same database and the same engine list and differ just in their own folders,
    // so the shared database alone decides who searches what.
    std::unique_ptr<CliProcess> Start(const Machine& machine) {
        std::vector<std::string> args = {"--data", machine.local.Path().string(),
                                         "--db",   url,
                                         "search", "--sites",
                                         "2",      "--threads",
                                         "4",      "--engine"};
        for (int id = kFirstEngine; id < kFirstEngine + kEngines; ++id) {
            args.push_back(std::to_string(id));
        }
        auto process = std::make_unique<CliProcess>(machine.output.Path(), args);
        EXPECT_TRUE(process->Started());
        return process;
    }

    // Counts from the server's log, which makes a worker's progress visible without asking the
    // process.
    std::size_t RequestsOf(const std::string& worker) const {
        const auto requests = server.Requests();
        return static_cast<std::size_t>(
            std::count_if(requests.begin(), requests.end(),
                          [&](const HttpRequest& request) { return WorkerOf(request) == worker; }));
    }

    LocalHttpServer server;
    // A new database for each test, so no claims or rows are left from another one.
    std::string url = PgServer::Shared().NewDatabase();
    TempDir setup;
};

TEST_F(SharedWorkersCliTest, ThreeWorkersOneKilledAndAFourthStoreEveryCompanyOnce) {
    // Slows the site down so that the kill below falls in the middle of the work.
    server.SetResponseDelay(20ms);
    Machine first("w1"), second("w2"), third("w3"), fourth("w4");
    // The first worker is killed part-way through its engines while the
    // other two search theirs.
    auto killed = Start(first);
    // One deadline serves both waits, so together they take at most about 60 seconds.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto waitFor = [&](const std::function<bool()>& ready) {
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        // Asks once more, so a condition that came true just as the time ran out still counts.
        return ready();
    };
    // 15 requests are far fewer than the 72 list pages, so the worker has begun its engines but
    // cannot have finished them all.
    ASSERT_TRUE(waitFor([&] { return RequestsOf("w1") >= 15; }))
        << ReadFileBytes(first.output / "stderr.txt");
    auto a = Start(second);
    auto b = Start(third);
    ASSERT_TRUE(waitFor([&] { return RequestsOf("w2") > 0 && RequestsOf("w3") > 0; }));
    // This signal cannot be caught, so the worker has no chance to save its rows or give up its
    // engines. The others can get them only after the claim timeout.
    killed->Signal(SIGKILL);
    EXPECT_EQ(killed->Wait(), -1);
    auto late = Start(fourth);
    for (auto* process : {a.get(), b.get(), late.get()}) {
        EXPECT_EQ(process->Wait(), 0);
    }

    auto opened = store::OpenSharedDatabase(url, setup.Path());
    ASSERT_TRUE(opened.store) << opened.detail;
    for (int id = kFirstEngine; id < kFirstEngine + kEngines; ++id) {
        SCOPED_TRACE("engine " + std::to_string(id));
        const auto engine = opened.store->Main().QueryOne(
            "SELECT zt, wcpage FROM engine WHERE id = ?", {std::int64_t{id}});
        EXPECT_EQ(engine->Int("zt"), 3);
        EXPECT_EQ(engine->Int("wcpage"), kPages);
        std::vector<GeneratedCompany> stored;
        for (const auto& row : opened.store->Cominfo().Query(
                 "SELECT name, tel, address, email FROM cominfo WHERE engineid = ?",
                 {std::int64_t{id}})) {
            stored.push_back(
                {row.Text("name"), row.Text("tel"), row.Text("address"), row.Text("email")});
        }
        std::vector<GeneratedCompany> expected;
        for (int page = 1; page <= kPages; ++page) {
            for (int link = 1; link <= kLinksPerPage; ++link) {
                expected.push_back(GeneratedFields(id, "list", page, link));
            }
        }
        // Workers store rows in an order that varies, so both sides are sorted. They stay vectors,
        // because a set would hide a company stored twice.
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected);
    }

    // Per engine, the workers in the order their requests arrived: each
    // worker's requests form one stretch, so no two fetched it at once.
    std::map<int, std::vector<std::string>> turns;
    for (const HttpRequest& request : server.Requests()) {
        const std::string worker = WorkerOf(request);
        // A request that names no worker would make the order below meaningless.
        ASSERT_FALSE(worker.empty()) << request.target;
        std::vector<std::string>& order = turns[EngineOf(request)];
        // Adds a worker only when it differs from the previous one: w1 w1 w2 w2 becomes w1 w2,
        // while w1 w2 w1 stays three entries.
        if (order.empty() || order.back() != worker) {
            order.push_back(worker);
        }
    }
    bool takenOver = false;
    for (const auto& [engine, order] : turns) {
        SCOPED_TRACE("engine " + std::to_string(engine));
        std::vector<std::string> distinct = order;
        std::sort(distinct.begin(), distinct.end());
        // After sorting, equal names are neighbours, and unique returns the end only if there are
        // none. The turns w1 w2 w1 sort to w1 w1 w2 and fail, since w1 came back after another
        // worker.
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
        // An engine begun by the killed worker and continued by another. Without this check the
        // test could pass with no takeover at all.
        takenOver = takenOver || (order.front() == "w1" && order.size() > 1);
    }
    EXPECT_TRUE(takenOver) << "no engine of the killed worker was taken over";
}

} // namespace
} // namespace corvane::test
