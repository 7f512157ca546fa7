#pragma once

#include "collect/Company.h"
#include "collect/Engine.h"
#include "collect/EngineClaims.h"
#include "collect/EngineCounts.h"
#include "collect/ResultJournal.h"
#include "collect/ResultRow.h"
#include "collect/SearchFilter.h"
#include "collect/SearchHost.h"
#include "fetch/FetchedPage.h"
#include "templates/UrlTemplate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace corvane::store {
class Database;
}

// The collection run: one coordinator (TSystemThread), up to MaxSearch list
// crawlers (TSearchThread) and MaxThread company-page analysers (TFXThread).
// Engine items and the result buffer are touched only inside steps handed to
// the host's main thread; analysers never wait for it: the coordinator takes
// their companies there in batches. Every thread waits on a condition
// variable for the changes its own predicate reads and is woken only by
// those (RunSettings::idleWait is only a backstop): analysers by queued
// pages, a crawler by its finished list pages, the coordinator by a freed
// slot, companies handed over or a due auto-save; a stop wakes all.
namespace corvane::collect {

struct RunSettings {
    int maxThread = 10;      // analysers
    int maxSearch = 5;       // engines searched at once
    int autoSaveCount = 200; // result rows that trigger a save; 0 = never
    // List pages a crawler may fetch beyond the oldest one whose companies
    // are not all analysed yet (ListAhead); 0: one list page at a time.
    int listAhead = 2;
    // Seconds without a heartbeat before another worker takes an engine over.
    int claimTimeout = 60;
    bool pauseOn = false;  // QYSLXZ
    int pauseEvery = 100;  // SearchSLXZ; 0 or less disables the pause
    int pauseSeconds = 20; // SearchTopSecond
    SearchFilter filter;
    bool debug = false;
    // Debug lines show whole pages; otherwise a page's first 300 characters.
    bool debugPages = false;
    // The longest a worker waits without a wake-up: only a backstop, since
    // every change a waiter needs wakes it.
    std::chrono::milliseconds idleWait{100};
};

// How pages are downloaded (raw bytes and HTTP status): the ordinary client
// (with the engine's cookie text, if any), and the socket download that can
// send the page's directory as Referer.
struct Downloader {
    std::function<FetchedPage(const std::string& url, const std::string& cookie)> page;
    std::function<FetchedPage(const std::string& url, bool withReferer)> socketPage;
};

// What a run searches: a category run, or a keyword run with its keyword and
// region (keyRegion.keywordRun tells which).
struct RunRequest {
    KeyRegionContext keyRegion;
    bool KeywordRun() const { return keyRegion.keywordRun; }
};

// A new keyword restarts the ticked engines: state 0, page count 1, no pages
// done, first URL template.
void ResetTickedEngines(std::vector<EngineItem>& engines);

// "done/total" for the page column; keyword engines without a known total show "未知".
std::string PagesText(const TEngine& engine, bool keywordEngine);

class SearchRun {
public:
    // engines is the run's engine list; it must outlive the run unless
    // ListReloaded() was called first. Both databases are used on the main
    // thread only.
    SearchRun(SearchHost& host, std::vector<EngineItem>& engines, store::Database& mainDb,
              store::Database& cominfoDb, RunSettings settings, RunRequest request,
              Downloader downloader);
    // Stops the run and joins every thread. The host must not block the
    // threads' hand-overs by then (run its main thread or refuse steps).
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Start (main thread): false, and nothing happens, when no ticked engine
    // is left to search.
    bool B1Click();
    // Stop (main thread): stops every thread, marks searching engines
    // "搜索暂停" and saves the buffered rows. A second call does nothing.
    void S4Click();

    bool Running() const { return running_; }
    // The workers have all ended (after a stop).
    bool ThreadsEnded() const { return liveThreads_ == 0; }
    // The engine list was refilled (main thread): from now on the run leaves
    // its items alone and does not count or hand over companies.
    void ListReloaded() { listReloaded_ = true; }

    // Main thread: the buffer of rows not yet saved by an auto-save.
    const std::vector<ResultRow>& Results() const { return results_; }
    int SearchedCount() const { return searched_; }
    // List pages fetched (or skipped) by the run's crawlers.
    int ListPagesDone() const { return listPages_; }
    // Result rows saved so far by auto-saves and the final save.
    std::size_t SavedCount() const { return saved_; }
    // Main thread, after the stop: rows the last save could not store (they
    // wait in the journal for the next start) and why, UTF-8; or why the
    // engines' progress could not be saved. Empty when everything was saved.
    std::size_t UnsavedRows() const { return unsavedRows_; }
    const std::string& SaveProblem() const { return saveProblem_; }
    // List and company pages that failed: not fetched, or answered with an
    // HTTP error status. Their content is never analysed.
    int FailedPageCount() const { return failedPages_; }
    // What the engine of that row gave and what went wrong, so far.
    EngineCounts CountsOf(std::size_t row) const;

    // The first row after position that is ticked, not complete and not being
    // searched by a slot; -1 when there is none.
    int GetNextEngine(int position) const;

private:
    struct CrawlerSlot;
    struct ListPage;
    struct PageEntry {
        std::size_t engineRow = 0;
        std::shared_ptr<ListPage> listPage; // the list page that queued it
        std::shared_ptr<const TEngine> engine;
        std::string url; // one address, or several joined by "^"
    };
    // A company page analysed, waiting for the main thread.
    struct Analysed {
        PageEntry entry;
        TCompany company;
    };

    // Coordinator (TSystemThread).
    void SystemThreadBody();
    bool GetStop() const;
    void MainDown();
    void FillSlot(std::size_t slotIndex);
    void ConfigureSlot(std::size_t slotIndex, std::size_t row);
    bool AutoSaveDue() const;
    void ClearLsv();
    bool SaveSearchResults(bool forgetSeenLinks = true);
    bool SaveRows();
    void SaveProgress();
    void HoldBackProgress();
    void ShowStoredPages();
    void CommitFinishedPages();
    void FoldEarlierJournals();
    void StartJournal();
    std::size_t RemainingEngines() const;

    // Engine claims (shared with other workers).
    // Claims the engine of the row for this run and takes the progress
    // another worker stored meanwhile; false when it is not this run's to
    // search now (held by a live worker, or already complete).
    bool TakeEngine(std::size_t row);
    void TakeStoredProgress(std::size_t row);
    struct StoredProgress;
    std::optional<StoredProgress> ReadStoredProgress(std::int64_t engineId);
    void RenewClaims();
    // Gives up the claims of engines no crawler searches any more (their
    // progress is saved); with `all`, every claim (the run has stopped).
    void ReleaseClaims(bool all);
    // The engines this run holds claims on: the only ones whose progress it writes.
    std::vector<EngineItem> ClaimedItems() const;

    // Crawler (TSearchThread).
    void SearchThreadBody(std::size_t slotIndex);
    bool MayStep(CrawlerSlot& slot);
    void MainSearch(std::size_t slotIndex);
    void SearchUrl(std::size_t slotIndex);
    void FetchNextListPage(CrawlerSlot& slot);
    void TableFX(const std::string& sURL, CrawlerSlot& slot,
                 const std::shared_ptr<ListPage>& listPage);
    void TakePageCount(CrawlerSlot& slot, const std::string& page);
    void QueueLinks(CrawlerSlot& slot, const std::shared_ptr<ListPage>& listPage,
                    const std::string& sURL, const std::vector<std::string>& links,
                    const std::string& exclusion, bool checkSeen);
    void RecordProgress(CrawlerSlot& slot);
    void AddPageUrl(PageEntry entry);
    void ShowSlotProgress(CrawlerSlot& slot);
    // The list page, or nothing when it failed.
    std::optional<std::string> FetchListPage(const TEngine& engine, const std::string& url,
                                             std::size_t row);

    // Analysers (TFXThread).
    void FXThreadBody();
    void MainFX();
    std::optional<PageEntry> GetNewPage();
    void WaitForPage();
    // The companies of the page (an empty name when it gave none), or nothing
    // when a stop caught it first.
    std::optional<TCompany> CompanyFX(const PageEntry& entry);
    void HandOver(Analysed analysed);
    // Main thread (the coordinator's step, and the stop): stores the
    // companies handed over so far.
    void DeliverHandOvers();
    void SaveCompany(const TCompany& company, const PageEntry& entry);
    // One company page of the list page dealt with; wakes its crawler when
    // it was the last.
    static void FinishEntry(ListPage& listPage);
    // The company page and its parts joined, or nothing when one of them failed.
    std::optional<std::string> FetchCompanyPages(const TEngine& engine, const std::string& sURL,
                                                 std::size_t row);
    std::string FetchExtraPage(const TEngine& engine, const std::string& url);

    // Shared helpers.
    void PauseIfDue();
    void Debug(const std::string& line) const;
    // True (counted for the engine of that row and logged with its reason)
    // when the page must not be analysed.
    bool PageFailed(const FetchedPage& page, const std::string& url, std::size_t row,
                    bool listPage);
    // A page that gave nothing, with the reason, for the debug lines and the log.
    void GaveNothing(const std::string& url, const std::string& reason);
    void Count(std::size_t row, const std::function<void(EngineCounts&)>& change);
    void ReportTemplateProblems(std::size_t row, const TEngine& engine);
    void ShowCounts(std::size_t row);
    void ReportCounts();
    std::string PageForDebug(const std::string& page) const;
    bool OnMain(const std::function<void()>& step);
    // Wakes the coordinator and the crawlers (and, on a stop, the analysers).
    void WakeAll();
    void WakeCoordinator();
    void ClearQueue(); // and the seen-link list
    // The coordinator waits until ready() holds, a wake-up, or the idle wait.
    void WaitFor(const std::function<bool()>& ready);
    bool Stopping() const { return stop_; }
    void StartThread(std::thread& thread, std::function<void()> body);

    SearchHost& host_;
    std::vector<EngineItem>& engines_;
    store::Database& mainDb_;
    store::Database& cominfoDb_;
    const RunSettings settings_;
    const RunRequest request_;
    const Downloader downloader_;

    std::atomic<bool> stop_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> listReloaded_{false};
    std::atomic<int> searched_{0};
    std::atomic<int> listPages_{0};
    std::atomic<int> failedPages_{0};
    std::atomic<bool> slotFreed_{true}; // wakes the coordinator to fill the slot
    std::atomic<std::size_t> resultRows_{0};
    std::atomic<int> liveThreads_{0};
    bool running_ = false;
    bool saving_ = false;
    bool byItself_ = false;
    int FSIndex = -1;
    std::size_t saved_ = 0;
    std::size_t unsavedRows_ = 0;
    std::string saveProblem_;
    // Rows in the buffer that trigger the next auto-save; after a failed
    // save, another auto-save size later, so a locked file is not retried on
    // every loop.
    std::atomic<std::size_t> nextAutoSave_{0};
    std::atomic<bool> engineCompleted_{false}; // a save is due for it
    std::chrono::steady_clock::time_point startTime_;

    // The coordinator waits here, and so do the pauses, which only a stop ends.
    std::mutex waitMutex_;
    std::condition_variable wake_;

    std::vector<std::unique_ptr<CrawlerSlot>> slots_;
    std::vector<std::thread> analysers_;
    std::thread coordinator_;

    // Main thread only.
    std::unique_ptr<ResultJournal> journal_; // also synced by the coordinator
    // Each engine row's progress as the engine table holds it (as the run
    // found it, then as last saved): what stays when rows cannot be saved.
    struct StoredProgress {
        int state = 0;
        int pagesDone = 0;
        int urlTemplateIndex = 0;
        int resultCount = 0;
        int pageCount = 0;
    };
    std::vector<StoredProgress> stored_;
    // Each ticked engine's progress as the table held it when last read.
    std::unordered_map<std::int64_t, StoredProgress> tableProgress_;
    std::optional<EngineClaims> claims_;
    std::vector<std::int64_t> claimed_; // engine ids, main thread only
    std::vector<ResultRow> results_;

    // Per engine row; any thread.
    mutable std::mutex countsMutex_;
    std::vector<EngineCounts> counts_;

    // Companies analysed and not yet delivered to the main thread; the
    // coordinator takes them there in batches.
    std::mutex handOverMutex_;
    std::vector<Analysed> handOvers_;
    std::atomic<bool> handOversWaiting_{false};

    // The page queue and the seen-link list, shared by crawlers and analysers
    // without a trip through the main thread; idle analysers wait on
    // queueReady_ and one wakes per queued page.
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<PageEntry> queue_;
    std::unordered_map<std::string, std::size_t> seenLinks_; // and the engine row that took it
};

} // namespace corvane::collect
