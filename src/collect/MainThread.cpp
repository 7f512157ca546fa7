#include "collect/MainThread.h"

#include "base/DebugLog.h"
#include "collect/CrawlerSlot.h"
#include "collect/JournalFold.h"
#include "collect/ListTemplate.h"
#include "collect/ResultSaver.h"
#include "collect/RunTexts.h"
#include "engines/EngineList.h"
#include "engines/EngineStatus.h"
#include "store/Database.h"
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <exception>

namespace corvane::collect {

void ResetTickedEngines(std::vector<EngineItem>& engines) {
    for (EngineItem& item : engines) {
        if (!item.ticked) {
            continue;
        }
        item.engine.state = engines::kStateWaiting;
        item.engine.pageCount = 1;
        item.engine.pagesDone = 0;
        item.engine.urlTemplateIndex = 0;
        item.stateText = engines::EngineStatusText(engines::kStateWaiting);
        item.pagesText = PagesText(item.engine, true);
    }
}

std::string PagesText(const TEngine& engine, bool keywordEngine) {
    return engines::EnginePagesText(engine.pagesDone, engine.pageCount, keywordEngine);
}

SearchRun::SearchRun(SearchHost& host, std::vector<EngineItem>& engines, store::Database& mainDb,
                     store::Database& cominfoDb, RunSettings settings, RunRequest request,
                     Downloader downloader)
    : host_(host), engines_(engines), mainDb_(mainDb), cominfoDb_(cominfoDb),
      settings_(std::move(settings)), request_(std::move(request)),
      downloader_(std::move(downloader)) {}

SearchRun::~SearchRun() {
    stop_ = true;
    WakeAll();
    if (coordinator_.joinable()) {
        coordinator_.join();
    }
    for (auto& slot : slots_) {
        slot->stop = true;
        if (slot->thread.joinable()) {
            slot->thread.join();
        }
    }
    for (std::thread& analyser : analysers_) {
        analyser.join();
    }
}

bool SearchRun::B1Click() {
    if (running_ || !slots_.empty()) {
        return false; // one run per object
    }
    const std::size_t slotCount =
        std::min<std::size_t>(RemainingEngines(), std::max(settings_.maxSearch, 1));
    if (slotCount == 0) {
        return false;
    }
    FoldEarlierJournals();
    StartJournal();
    claims_.emplace(mainDb_, ThisWorkerName(), std::chrono::seconds(settings_.claimTimeout));
    claimed_.clear();
    tableProgress_.clear();
    for (const EngineItem& item : engines_) {
        if (const auto stored = item.ticked ? ReadStoredProgress(item.engine.id) : std::nullopt) {
            tableProgress_.emplace(item.engine.id, *stored);
        }
    }
    stored_.clear();
    for (const EngineItem& item : engines_) {
        const TEngine& engine = item.engine;
        stored_.push_back({engine.state, engine.pagesDone, engine.urlTemplateIndex,
                           engine.resultCount, engine.pageCount});
    }
    nextAutoSave_ = static_cast<std::size_t>(std::max(settings_.autoSaveCount, 0));
    results_.clear();
    ClearQueue();
    {
        std::lock_guard lock(countsMutex_);
        counts_.assign(engines_.size(), EngineCounts());
    }
    searched_ = 0;
    startTime_ = std::chrono::steady_clock::now();
    FSIndex = -1;
    running_ = true;
    for (std::size_t i = 0; i < slotCount; ++i) {
        slots_.push_back(std::make_unique<CrawlerSlot>());
    }
    analysers_.resize(static_cast<std::size_t>(std::max(settings_.maxThread, 1)));
    for (std::thread& analyser : analysers_) {
        StartThread(analyser, [this] { FXThreadBody(); });
    }
    StartThread(coordinator_, [this] { SystemThreadBody(); });
    return true;
}

void SearchRun::S4Click() {
    if (!running_) {
        return;
    }
    running_ = false;
    // What the analysers have handed over is kept; pages analysed after this
    // stay unfinished and are fetched again by the next run.
    DeliverHandOvers();
    stop_ = true;
    host_.SetStatus(texts::Stopping(), 0);
    WakeAll();
    CommitFinishedPages();
    ClearQueue();
    if (!listReloaded_) {
        const std::string searching = engines::EngineStatusText(engines::kStateSearching);
        for (std::size_t row = 0; row < engines_.size(); ++row) {
            EngineItem& item = engines_[row];
            if (item.stateText == texts::LoggingIn() || item.stateText.starts_with(searching)) {
                item.stateText = engines::EngineStatusText(engines::kStatePaused);
                item.engine.state = engines::kStatePaused;
                host_.EngineRowChanged(row);
            }
        }
    }
    if (SaveSearchResults()) {
        saved_ += results_.size();
        unsavedRows_ = 0;
        ShowStoredPages();
        if (journal_) {
            journal_->Remove();
        }
    } else {
        unsavedRows_ = results_.size();
        HoldBackProgress();
        if (journal_) {
            journal_->Sync(); // closed with the run; the next start folds it
        }
    }
    ReleaseClaims(true);
    ReportCounts();
    host_.RunEnded(byItself_);
}

// After a stop the page column shows what is stored, not the page last fetched.
void SearchRun::ShowStoredPages() {
    if (listReloaded_) {
        return;
    }
    for (std::size_t row = 0; row < engines_.size(); ++row) {
        EngineItem& item = engines_[row];
        const std::string stored = PagesText(item.engine, request_.KeywordRun());
        if (item.ticked && item.pagesText != stored) {
            item.pagesText = stored;
            host_.EngineRowChanged(row);
        }
    }
}

void SearchRun::FoldEarlierJournals() {
    // Rows of an earlier run that ended without saving them (or was killed).
    const FoldOutcome folded =
        FoldResultJournals(cominfoDb_.File().parent_path(), cominfoDb_, mainDb_);
    for (EngineItem& item : engines_) {
        if (const auto added = folded.addedByEngine.find(item.engine.id);
            added != folded.addedByEngine.end()) {
            item.engine.resultCount += added->second;
        }
    }
}

void SearchRun::StartJournal() {
    try {
        journal_ = ResultJournal::Create(cominfoDb_.File().parent_path());
    } catch (const std::exception& error) {
        // The run still saves its rows; only a crash would lose the unsaved ones.
        DebugLog(std::string("no result journal for this run: ") + error.what());
    }
}

int SearchRun::GetNextEngine(int position) const {
    for (std::size_t row = static_cast<std::size_t>(position + 1); row < engines_.size(); ++row) {
        const EngineItem& item = engines_[row];
        const bool busy = std::any_of(slots_.begin(), slots_.end(), [row](const auto& slot) {
            return !slot->free && slot->engineRow == row;
        });
        if (item.ticked && item.engine.state != engines::kStateDone && !busy) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

std::size_t SearchRun::RemainingEngines() const {
    return static_cast<std::size_t>(
        std::count_if(engines_.begin(), engines_.end(), [](const EngineItem& item) {
            return item.ticked && item.engine.state != engines::kStateDone;
        }));
}

// --- coordinator ---------------------------------------------------------

void SearchRun::SystemThreadBody() {
    // Slots are filled when one is freed, else looked at every 100 ms
    // (engines ticked meanwhile), not on every batch of companies.
    constexpr auto kLookPeriod = std::chrono::milliseconds(100);
    // Four heartbeats per time-out: a slow one does not lose the claims.
    const auto renewPeriod = std::chrono::milliseconds(settings_.claimTimeout * 1000 / 4);
    auto lastLook = std::chrono::steady_clock::time_point();
    auto lastRenewal = std::chrono::steady_clock::now();
    while (!Stopping()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastRenewal >= renewPeriod) {
            lastRenewal = now;
            OnMain([this] { RenewClaims(); });
        }
        if (slotFreed_.exchange(false) || now - lastLook >= kLookPeriod) {
            lastLook = now;
            if (!GetStop()) {
                OnMain([this] { MainDown(); });
            }
        }
        if (handOversWaiting_) {
            OnMain([this] { DeliverHandOvers(); });
        }
        if (journal_) {
            journal_->SyncIfDue();
        }
        if (AutoSaveDue() && !Stopping()) {
            held_ = true;
            OnMain([this] {
                host_.SetStatus(texts::SavingBuffer(), 0);
                ClearLsv();
            });
            held_ = false;
            WakeAll();
        }
        WaitFor([this] { return Stopping() || slotFreed_ || handOversWaiting_ || AutoSaveDue(); });
    }
}

bool SearchRun::GetStop() const {
    return std::none_of(slots_.begin(), slots_.end(),
                        [](const auto& slot) { return slot->free.load(); });
}

void SearchRun::MainDown() {
    if (Stopping() || GetStop()) {
        return;
    }
    // With a reloaded list the rows no longer belong to this run's engines:
    // the run ends once its crawlers are done.
    const bool nothingLeft = listReloaded_
                                 ? std::all_of(slots_.begin(), slots_.end(),
                                               [](const auto& slot) { return slot->free.load(); })
                                 : RemainingEngines() == 0;
    if (nothingLeft) {
        byItself_ = true;
        S4Click();
        return;
    }
    if (listReloaded_) {
        return;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->free) {
            FillSlot(i);
        }
    }
    // Engines found completed by other workers may have been the last ones.
    if (RemainingEngines() == 0) {
        byItself_ = true;
        S4Click();
    }
}

// An engine another worker completed meanwhile is passed over for the next
// one at once; one that another worker holds is looked at again later.
void SearchRun::FillSlot(std::size_t slotIndex) {
    while ((FSIndex = GetNextEngine(FSIndex)) >= 0) {
        const auto row = static_cast<std::size_t>(FSIndex);
        try {
            if (TakeEngine(row)) {
                ConfigureSlot(slotIndex, row);
                return;
            }
        } catch (const std::exception& error) {
            DebugLog(std::string("slot not started: ") + error.what());
            return;
        }
        if (engines_[row].engine.state != engines::kStateDone) {
            return;
        }
    }
}

void SearchRun::ConfigureSlot(std::size_t slotIndex, std::size_t row) {
    CrawlerSlot& slot = *slots_[slotIndex];
    if (slot.thread.joinable()) {
        slot.thread.join(); // the crawler of the previous engine has finished
    }
    EngineItem& item = engines_[row];
    TEngine& engine = item.engine;
    slot.engine = std::make_shared<const TEngine>(engine);
    slot.engineRow = row;
    // A keyword engine learns its page count from page 1, which it must fetch
    // even when no count is stored yet.
    slot.pageCount = request_.KeywordRun() ? std::max(engine.pageCount, 1) : engine.pageCount;
    slot.currentPage = engine.pagesDone;
    slot.urlTemplates = SplitText(engine.listUrls, "^");
    const int count = static_cast<int>(slot.urlTemplates.size());
    slot.urlIndex = count < 2 || engine.urlTemplateIndex >= count || engine.urlTemplateIndex < 0
                        ? 0
                        : engine.urlTemplateIndex;
    engine.urlTemplateIndex = slot.urlIndex;
    {
        std::lock_guard lock(slot.windowMutex);
        slot.window.clear();
        slot.doneUrlIndex = slot.urlIndex;
        slot.donePage = engine.pagesDone;
    }
    slot.currentUrlTemplate =
        count == 0 ? std::string()
                   : SubstituteKeyRegion(slot.urlTemplates[static_cast<std::size_t>(slot.urlIndex)],
                                         engine.id, request_.keyRegion);
    item.stateText = texts::LoggingIn();
    engine.state = engines::kStateSearching;
    host_.EngineRowChanged(row);
    ReportTemplateProblems(row, *slot.engine);
    slot.stop = false;
    slot.free = false;
    StartThread(slot.thread, [this, slotIndex] { SearchThreadBody(slotIndex); });
}

// A completed engine is saved at once: its claim goes with its progress, and
// other workers waiting for it need not wait for the next batch of rows.
bool SearchRun::AutoSaveDue() const {
    return engineCompleted_ || (settings_.autoSaveCount > 0 && resultRows_ >= nextAutoSave_);
}

void SearchRun::ClearLsv() {
    const auto size = static_cast<std::size_t>(settings_.autoSaveCount);
    // A save for a completed engine alone keeps the links seen: the engines
    // after it still count the ones it took.
    const bool bySize = size > 0 && resultRows_ >= nextAutoSave_;
    engineCompleted_ = false;
    if (SaveSearchResults(bySize)) {
        saved_ += results_.size();
        results_.clear();
        resultRows_ = 0;
        nextAutoSave_ = size;
    } else {
        nextAutoSave_ = results_.size() + size;
    }
}

void SearchRun::CommitFinishedPages() {
    if (listReloaded_) {
        return;
    }
    for (const auto& slot : slots_) {
        if (!slot->free) {
            RecordProgress(*slot);
        }
    }
}

// The engine's pages done are the last list page such that it and every
// page before it have all their company pages analysed.
void SearchRun::RecordProgress(CrawlerSlot& slot) {
    if (listReloaded_) {
        return;
    }
    TEngine& engine = engines_[slot.engineRow].engine;
    std::lock_guard lock(slot.windowMutex);
    slot.DropFinishedPages();
    engine.urlTemplateIndex = slot.doneUrlIndex;
    engine.pagesDone = slot.donePage;
}

// Rows first, on disk in cominfo.jdb (or, when it refuses them, in the synced
// journal); only then the progress that counts their pages done. A failure in
// between can only make a later run fetch a page again, never skip one.
// Returns false when the rows could not be stored (they stay in the buffer
// and the journal).
bool SearchRun::SaveSearchResults(bool forgetSeenLinks) {
    if (saving_) {
        return false;
    }
    saving_ = true;
    CommitFinishedPages();
    host_.SetStatus(texts::SavingResults(), 0);
    const bool rowsSaved = SaveRows();
    if (rowsSaved && !listReloaded_) {
        host_.SetStatus(texts::SavingState(), 0);
        SaveProgress();
    }
    if (forgetSeenLinks) {
        std::lock_guard lock(queueMutex_);
        seenLinks_.clear();
    }
    host_.SetStatus(std::string(), 0);
    saving_ = false;
    return rowsSaved;
}

// A stored row is on the disk by the durable commit; the journal needs a
// sync of its own only for rows the database refused.
bool SearchRun::SaveRows() {
    try {
        const InsertOutcome outcome = InsertResultRows(cominfoDb_, results_);
        // Repeats of stored companies (a page fetched again after a resume)
        // are not new companies.
        for (EngineItem& item : engines_) {
            if (const auto skipped = outcome.notInsertedByEngine.find(item.engine.id);
                skipped != outcome.notInsertedByEngine.end() && !listReloaded_) {
                item.engine.resultCount -= skipped->second;
            }
        }
    } catch (const std::exception& error) {
        saveProblem_ = std::string("result rows not saved: ") + error.what();
        DebugLog(saveProblem_);
        if (journal_) {
            journal_->Sync();
        }
        return false;
    }
    if (journal_) {
        journal_->Clear();
    }
    saveProblem_.clear();
    return true;
}

void SearchRun::SaveProgress() {
    try {
        SaveEngineProgress(mainDb_, ClaimedItems(), request_.KeywordRun());
    } catch (const std::exception& error) {
        saveProblem_ = std::string("engine progress not saved: ") + error.what();
        DebugLog(saveProblem_);
        return;
    }
    for (std::size_t row = 0; row < engines_.size() && row < stored_.size(); ++row) {
        const TEngine& engine = engines_[row].engine;
        stored_[row] = {engine.state, engine.pagesDone, engine.urlTemplateIndex, engine.resultCount,
                        engine.pageCount};
    }
    ReleaseClaims(false);
}

// The run ends with rows it could not store: every engine it moved on goes
// back to its stored progress, paused, so the next run fetches those pages
// again (the rows themselves wait in the journal).
void SearchRun::HoldBackProgress() {
    if (listReloaded_) {
        return;
    }
    for (std::size_t row = 0; row < engines_.size() && row < stored_.size(); ++row) {
        EngineItem& item = engines_[row];
        TEngine& engine = item.engine;
        const StoredProgress& stored = stored_[row];
        if (engine.state == stored.state && engine.pagesDone == stored.pagesDone &&
            engine.urlTemplateIndex == stored.urlTemplateIndex &&
            engine.resultCount == stored.resultCount) {
            continue;
        }
        engine.state = engines::kStatePaused;
        engine.pagesDone = stored.pagesDone;
        engine.urlTemplateIndex = stored.urlTemplateIndex;
        engine.resultCount = stored.resultCount;
        engine.pageCount = stored.pageCount;
        item.stateText = engines::EngineStatusText(engines::kStatePaused);
        item.pagesText = PagesText(engine, request_.KeywordRun());
        host_.EngineRowChanged(row);
    }
    try {
        SaveEngineProgress(mainDb_, ClaimedItems(), request_.KeywordRun());
    } catch (const std::exception& error) {
        DebugLog(std::string("engine progress not saved: ") + error.what());
    }
}

// --- shared helpers --------------------------------------------------------

void SearchRun::PauseIfDue() {
    const int count = searched_;
    if (!settings_.pauseOn || settings_.pauseEvery <= 0 || count <= 0 ||
        count % settings_.pauseEvery != 0) {
        return;
    }
    std::unique_lock lock(waitMutex_);
    wake_.wait_for(lock, std::chrono::seconds(settings_.pauseSeconds),
                   [this] { return Stopping(); });
}

void SearchRun::Debug(const std::string& line) const {
    if (settings_.debug) {
        host_.DebugLine(line);
    }
}

bool SearchRun::PageFailed(const FetchedPage& page, const std::string& url, std::size_t row,
                           bool listPage) {
    if (!page.IsError()) {
        return false;
    }
    ++failedPages_;
    const std::string reason = page.Reason();
    Count(row, [&reason, listPage](EngineCounts& counts) {
        ++(listPage ? counts.listPagesFailed : counts.companyPagesFailed);
        ++(listPage ? counts.listFailures : counts.companyFailures)[reason];
    });
    DebugLog("failed page (" + reason + "): " + url);
    Debug(texts::FailedPageLabel() + url + " (" + reason + ")");
    return true;
}

void SearchRun::GaveNothing(const std::string& url, const std::string& reason) {
    Debug(texts::NothingFromLabel() + url + " (" + reason + ")");
}

EngineCounts SearchRun::CountsOf(std::size_t row) const {
    std::lock_guard lock(countsMutex_);
    return row < counts_.size() ? counts_[row] : EngineCounts();
}

void SearchRun::Count(std::size_t row, const std::function<void(EngineCounts&)>& change) {
    std::lock_guard lock(countsMutex_);
    if (row < counts_.size()) {
        change(counts_[row]);
    }
}

// Once per engine and run: a broken expression would otherwise fail
// silently on every page.
void SearchRun::ReportTemplateProblems(std::size_t row, const TEngine& engine) {
    std::vector<std::string> problems = TemplateProblems(engine);
    for (const ListTemplatePart& part : ParseListTemplate(engine.listTemplate)) {
        if (const auto problem = TemplateProblem(part.expression)) {
            problems.push_back("TABLETEMPLATE: " + *problem);
        }
    }
    for (const std::string& problem : problems) {
        DebugLog("engine " + std::to_string(engine.id) + ": template does not compile: " + problem);
    }
    if (!problems.empty()) {
        Count(row, [&problems](EngineCounts& counts) { counts.badTemplates = problems; });
        ShowCounts(row);
    }
}

// Main thread.
void SearchRun::ShowCounts(std::size_t row) {
    const EngineCounts counts = CountsOf(row);
    if (counts.AnyFailure() && !listReloaded_) {
        host_.SetStatus(texts::EngineCountsLine(engines_[row].engine.name, counts), 0);
    }
}

// Main thread, at the end of the run.
void SearchRun::ReportCounts() {
    if (listReloaded_) {
        return;
    }
    for (std::size_t row = 0; row < engines_.size(); ++row) {
        const EngineCounts counts = CountsOf(row);
        if (texts::CountsText(counts).empty()) {
            continue;
        }
        const std::string line = texts::EngineCountsLine(engines_[row].engine.name, counts);
        Debug(line);
        if (counts.AnyFailure()) {
            host_.SetStatus(line, 0);
        }
    }
}

std::string SearchRun::PageForDebug(const std::string& page) const {
    constexpr std::size_t kDebugPageCharacters = 300;
    if (settings_.debugPages) {
        return page;
    }
    return std::string(FirstCharacters(page, kDebugPageCharacters));
}

bool SearchRun::OnMain(const std::function<void()>& step) {
    if (!host_.RunOnMainThread(step)) {
        stop_ = true; // the host is closing
        return false;
    }
    return true;
}

void SearchRun::WakeAll() {
    WakeCoordinator();
    for (const auto& slot : slots_) {
        slot->Wake();
    }
    if (Stopping()) {
        { std::lock_guard lock(queueMutex_); }
        queueReady_.notify_all();
    }
}

// Every waiter on wake_ is told: the pauses wait there too, and one woken in
// the coordinator's place would leave it asleep.
void SearchRun::WakeCoordinator() {
    { std::lock_guard lock(waitMutex_); }
    wake_.notify_all();
}

void SearchRun::ClearQueue() {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
    seenLinks_.clear();
}

void SearchRun::WaitFor(const std::function<bool()>& ready) {
    std::unique_lock lock(waitMutex_);
    wake_.wait_for(lock, settings_.idleWait, ready);
}

void SearchRun::StartThread(std::thread& thread, std::function<void()> body) {
    ++liveThreads_;
    thread = std::thread([this, body = std::move(body)] {
        try {
            body();
        } catch (const std::exception& error) {
            DebugLog(std::string("search thread ended by an error: ") + error.what());
        }
        const bool last = --liveThreads_ == 0;
        WakeAll();
        if (last) {
            host_.WorkersEnded();
        }
    });
}

} // namespace corvane::collect
