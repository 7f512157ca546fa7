// The company-page analysers (TFXThread): take queued company pages, extract
// the companies and hand them to the result buffer.
#include "base/DebugLog.h"
#include "collect/CrawlerSlot.h"
#include "collect/MainThread.h"
#include "collect/RunTexts.h"
#include "templates/GbkCodec.h"
#include "templates/PageEncoding.h"
#include "templates/TextClean.h"

#include <exception>
#include <span>
#include <thread>

namespace corvane::collect {
namespace {

constexpr auto kPartPause = std::chrono::milliseconds(10);

} // namespace

void SearchRun::FXThreadBody() {
    while (!Stopping()) {
        MainFX();
        WaitForPage();
    }
}

void SearchRun::WaitForPage() {
    std::unique_lock lock(queueMutex_);
    queueReady_.wait_for(lock, settings_.idleWait,
                         [this] { return Stopping() || !queue_.empty(); });
}

void SearchRun::MainFX() {
    if (Stopping()) {
        return;
    }
    PauseIfDue();
    std::optional<PageEntry> entry = GetNewPage();
    if (!entry) {
        return;
    }
    // A page the stop caught before its companies were handed over stays
    // unfinished, so no save counts its list page done.
    std::optional<TCompany> company = CompanyFX(*entry);
    if (!company) {
        return;
    }
    if (company->name.empty()) {
        FinishEntry(*entry->listPage);
        return;
    }
    HandOver({std::move(*entry), std::move(*company)});
}

void SearchRun::FinishEntry(ListPage& listPage) {
    if (--listPage.pending <= 0) {
        listPage.slot.Wake();
    }
}

// The analyser goes straight back to work: the coordinator takes the batch
// to the main thread, woken by the first company of each batch.
void SearchRun::HandOver(Analysed analysed) {
    bool first = false;
    {
        std::lock_guard lock(handOverMutex_);
        handOvers_.push_back(std::move(analysed));
        first = !handOversWaiting_.exchange(true);
    }
    if (first) {
        WakeCoordinator();
    }
}

std::optional<SearchRun::PageEntry> SearchRun::GetNewPage() {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty() || Stopping()) {
        return std::nullopt;
    }
    PageEntry entry = std::move(queue_.front());
    queue_.pop_front();
    return entry;
}

std::optional<std::string> SearchRun::FetchCompanyPages(const TEngine& engine,
                                                        const std::string& sURL, std::size_t row) {
    std::string combined;
    bool first = true;
    for (const std::string& address : SplitText(sURL, "^")) {
        if (!first) {
            std::this_thread::sleep_for(kPartPause);
        }
        first = false;
        const FetchedPage part = engine.CompanyPagesBySocket()
                                     ? downloader_.socketPage(address, true)
                                     : downloader_.page(address, engine.cookie);
        if (PageFailed(part, address, row, false)) {
            return std::nullopt;
        }
        // The engine's fixed encodings are applied by the extraction, to the
        // joined text; a page-by-page decision must be taken here.
        const std::string text =
            engine.AutoEncoding() ? PageToGbk(part.body, part.contentType) : part.body;
        if (settings_.debug) {
            Debug(texts::MatchedPageLabel() + address);
            Debug(std::string(65, '*'));
            Debug(PageForDebug(engine.CompanyPagesUtf8() ? Utf8ToGbk(text) : text));
        }
        combined += text;
    }
    return combined;
}

std::string SearchRun::FetchExtraPage(const TEngine& engine, const std::string& url) {
    const FetchedPage page = downloader_.page(url, engine.cookie);
    if (page.status >= 400) {
        // The page is analysed without it, as without one that cannot be fetched.
        DebugLog("extra page left out (HTTP " + std::to_string(page.status) + "): " + url);
        return {};
    }
    return engine.AutoEncoding() ? PageToGbk(page.body, page.contentType) : page.body;
}

std::optional<TCompany> SearchRun::CompanyFX(const PageEntry& entry) {
    if (Stopping()) {
        return std::nullopt;
    }
    if (entry.url.empty()) {
        return TCompany();
    }
    const TEngine& engine = *entry.engine;
    TCompany company;
    try {
        const auto page = FetchCompanyPages(engine, entry.url, entry.engineRow);
        if (!page) {
            return TCompany(); // a failed page: counted and logged, nothing to hand over
        }
        const std::string firstAddress = entry.url.substr(0, entry.url.find('^'));
        company = GetCompany(firstAddress, *page, engine, [this, &engine](const std::string& url) {
            return FetchExtraPage(engine, url);
        });
    } catch (const std::exception& error) {
        DebugLog("company page " + entry.url + " not analysed: " + error.what());
        GaveNothing(entry.url, std::string("company page not analysed: ") + error.what());
        return TCompany();
    }
    if (Stopping()) {
        return std::nullopt;
    }
    if (company.name.empty() && !listReloaded_) {
        Count(entry.engineRow, [](EngineCounts& counts) { ++counts.companyPagesWithoutName; });
        Debug(texts::NoNameLabel() + entry.url);
        GaveNothing(entry.url, "name template found nothing");
    }
    return company;
}

// Main thread. The rows reach the buffer and the journal before their pages
// count as finished, so no save records progress past an unsaved row.
void SearchRun::DeliverHandOvers() {
    if (Stopping()) {
        return; // left unfinished, fetched again by the next run
    }
    std::vector<Analysed> batch;
    {
        std::lock_guard lock(handOverMutex_);
        batch.swap(handOvers_);
        handOversWaiting_ = false;
    }
    if (batch.empty()) {
        return;
    }
    const std::size_t first = results_.size();
    if (!listReloaded_) {
        for (const Analysed& analysed : batch) {
            SaveCompany(analysed.company, analysed.entry);
        }
    }
    if (journal_ && results_.size() > first) {
        journal_->Append(std::span(results_).subspan(first));
    }
    resultRows_ = results_.size();
    host_.SetStatus(texts::Searched() + std::to_string(searched_.load()), 2);
    host_.SetStatus(texts::SearchTime() + ElapsedText(startTime_), 3);
    for (Analysed& analysed : batch) {
        FinishEntry(*analysed.entry.listPage);
    }
}

void SearchRun::SaveCompany(const TCompany& company, const PageEntry& entry) {
    const std::size_t count = SplitText(company.name, "^").size();
    const int engineId = entry.engine->id;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < count; ++index) {
        ResultRow row = MakeResultRow(company, index, entry.url, engineId);
        if (!settings_.filter.Keep(row)) {
            continue;
        }
        ++kept;
        ++searched_;
        if (settings_.debug) {
            Debug(texts::CompanyLabel() + RowDebugText(row));
        }
        results_.push_back(std::move(row));
        host_.ResultAdded(results_.back(), results_.size());
    }
    Count(entry.engineRow,
          [kept](EngineCounts& counts) { counts.companies += static_cast<int>(kept); });
    EngineItem& item = engines_[entry.engineRow];
    item.engine.resultCount += static_cast<int>(kept);
    host_.EngineRowChanged(entry.engineRow);
}

} // namespace corvane::collect
