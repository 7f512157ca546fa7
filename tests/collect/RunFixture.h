#pragma once

#include "collect/HeadlessHost.h"
#include "collect/MainThread.h"
#include "fetch/FetchSession.h"
#include "store/DataFolder.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::test {

// A data folder in a temporary folder, the local site on a loopback server,
// and a way to run a search over chosen engines to its end.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::string SiteBase() const { return server.Url("/site/"); }
    std::string ServerBase() const { return server.Url("/"); }
    store::Database& Main() { return data->Main(); }
    store::Database& Cominfo() { return data->Cominfo(); }

    struct Outcome {
        bool started = false;
        bool endedByItself = false;
        std::vector<collect::EngineItem> engines;
        std::size_t maxBufferedRows = 0;
        std::vector<std::size_t> assignedRows; // rows in the order slots first took them
        std::size_t maxSearching = 0;          // engines searched at the same time
        std::vector<std::string> debugLines;
        std::size_t unsavedRows = 0; // SearchRun::UnsavedRows after the stop
        std::string saveProblem;
        int failedPages = 0;
    };

    // Loads the engines by id and runs them; stopWhen (optional, main thread)
    // is polled while the run goes on and stops it when it returns true.
    Outcome Run(const std::vector<std::int64_t>& ids, collect::RunSettings settings,
                const std::string& keyword = {},
                std::function<bool(collect::SearchRun&)> stopWhen = {});

    // Requests whose target starts with prefix, in arrival order.
    std::vector<HttpRequest> RequestsTo(const std::string& prefix) const;

    // The cominfo.jdb connection runs use, when not the data folder's own.
    store::Database* cominfoForRuns = nullptr;

    LocalHttpServer server;
    TempDir dir;
    std::unique_ptr<store::DataStore> data;
    std::unique_ptr<FetchSession> session;
};

collect::RunSettings QuickSettings();

} // namespace corvane::test
