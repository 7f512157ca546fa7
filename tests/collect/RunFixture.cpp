/*
 * Runs a whole search inside the test process and records what happened. SetUp serves the site
 * folder, opens a fresh data folder and inserts the site's engines, which Run then loads by id.
 * Run drives a SearchRun through a HeadlessHost, whose events fill the Outcome while the search
 * goes on; the totals are copied once it has ended.
 */
#include "collect/RunFixture.h"

#include "collect/EngineItems.h"
#include "collect/NetworkDownloader.h"
#include "collect/RunTexts.h"
#include "collect/SiteEngines.h"
#include "engines/TemplateKey.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"

#include <algorithm>

namespace corvane::test {

void RunFixture::SetUp() {
    server.ServeFolder("/site/", FixturesDir() / "site");
    store::OpenResult opened = store::OpenDataFolder(dir.Path());
    ASSERT_TRUE(opened.store) << opened.detail;
    data = std::move(opened.store);
    InsertSiteEngines(Main(), SiteBase());
    FetchOptions options;
    options.timeoutSeconds = 2;
    session = std::make_unique<FetchSession>(options);
}

collect::RunSettings QuickSettings() {
    collect::RunSettings settings;
    settings.maxThread = 3;
    settings.maxSearch = 2;
    return settings;
}

RunFixture::Outcome RunFixture::Run(const std::vector<std::int64_t>& ids,
                                    collect::RunSettings settings, const std::string& keyword,
                                    std::function<bool(collect::SearchRun&)> stopWhen) {
    Outcome outcome;
    const bool keywordRun = !keyword.empty();
    outcome.engines = collect::LoadEngineItems(Main(), ids, keywordRun, kDefaultTemplateKey);
    collect::HeadlessHost::Events events;
    // The callbacks hold references to outcome, so it is declared before the host and the run and
    // outlives both.
    events.resultAdded = [&outcome](const collect::ResultRow&, std::size_t rowCount) {
        outcome.maxBufferedRows = std::max(outcome.maxBufferedRows, rowCount);
    };
    events.engineChanged = [&outcome](std::size_t row) {
        // Other changes (a company counted) may come while the row still shows "登录中".
        auto& assigned = outcome.assignedRows;
        // A row is noted the first time it shows this text, so later events for it neither repeat
        // it nor change the order.
        if (outcome.engines[row].stateText == collect::texts::LoggingIn() &&
            std::find(assigned.begin(), assigned.end(), row) == assigned.end()) {
            assigned.push_back(row);
        }
        // State 1 marks an engine being searched. Recounting at each change and keeping the
        // largest count gives the peak.
        const auto searching =
            std::count_if(outcome.engines.begin(), outcome.engines.end(),
                          [](const collect::EngineItem& item) { return item.engine.state == 1; });
        outcome.maxSearching = std::max(outcome.maxSearching, static_cast<std::size_t>(searching));
    };
    events.debugLine = [&outcome](const std::string& line) {
        outcome.debugLines.push_back(GbkToUtf8(line));
    };
    collect::HeadlessHost host(events);
    collect::RunRequest request;
    request.keyRegion.keywordRun = keywordRun;
    request.keyRegion.keyword = keyword;
    collect::SearchRun run(host, outcome.engines, Main(),
                           cominfoForRuns != nullptr ? *cominfoForRuns : Cominfo(),
                           std::move(settings), request, collect::NetworkDownloader(*session));
    // When the run refuses to start, the result keeps its defaults and just the loaded engines are
    // filled in.
    outcome.started = run.B1Click();
    if (outcome.started) {
        // An empty stopWhen must be tested first, since calling an empty std::function throws.
        host.RunUntilEnded(run, [&] { return stopWhen && stopWhen(run); });
        outcome.endedByItself = host.EndedByItself();
        outcome.unsavedRows = run.UnsavedRows();
        outcome.saveProblem = run.SaveProblem();
        outcome.failedPages = run.FailedPageCount();
    }
    return outcome;
}

std::vector<HttpRequest> RunFixture::RequestsTo(const std::string& prefix) const {
    std::vector<HttpRequest> matching;
    for (HttpRequest& request : server.Requests()) {
        if (request.target.starts_with(prefix)) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

} // namespace corvane::test
