// The company-page analysers (TFXThread): take queued company pages, extract
// the companies and hand them to the result buffer.
#include "base/DebugLog.h"
#include "collect/CrawlerSlot.h"
#include "collect/MainThread.h"
#include "collect/RunTexts.h"
#include "templates/TextClean.h"

#include <exception>
#include <thread>

namespace corvane::collect {
namespace {

constexpr auto kPartPause = std::chrono::milliseconds(10);

} // namespace

void SearchRun::FXThreadBody() {
    while (!Stopping()) {
        MainFX();
        WaitFor([this] { return Stopping() || queued_ > 0; });
    }
}

void SearchRun::MainFX() {
    if (Stopping()) {
        return;
    }
    PauseIfDue();
    std::optional<PageEntry> entry;
    OnMain([this, &entry] { entry = GetNewPage(); });
    if (!entry) {
        return;
    }
    // A page the stop caught before its companies were handed over stays
    // unfinished, so no save counts its list page done.
    if (CompanyFX(*entry)) {
        --entry->listPage->pending;
        WakeAll();
    }
}

std::optional<SearchRun::PageEntry> SearchRun::GetNewPage() {
    if (queue_.empty() || Stopping()) {
        return std::nullopt;
    }
    PageEntry entry = std::move(queue_.front());
    queue_.pop_front();
    --queued_;
    return entry;
}

std::optional<std::string> SearchRun::FetchCompanyPages(const TEngine& engine,
                                                        const std::string& sURL) {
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
        if (PageFailed(part, address)) {
            return std::nullopt;
        }
        combined += part.body;
        if (settings_.debug) {
            Debug(texts::MatchedPageLabel() + address);
            Debug(std::string(65, '*'));
            Debug(combined);
        }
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
    return page.body;
}

// True once the page is dealt with: its companies handed over, or none found.
bool SearchRun::CompanyFX(const PageEntry& entry) {
    if (Stopping()) {
        return false;
    }
    if (entry.url.empty()) {
        return true;
    }
    const TEngine& engine = *entry.engine;
    TCompany company;
    try {
        const auto page = FetchCompanyPages(engine, entry.url);
        if (!page) {
            return true; // a failed page: counted and logged, nothing to hand over
        }
        const std::string firstAddress = entry.url.substr(0, entry.url.find('^'));
        company = GetCompany(firstAddress, *page, engine, [this, &engine](const std::string& url) {
            return FetchExtraPage(engine, url);
        });
    } catch (const std::exception& error) {
        DebugLog("company page " + entry.url + " not analysed: " + error.what());
        return true;
    }
    const std::size_t count = SplitText(company.name, "^").size();
    bool handedOver = false;
    OnMain([&] {
        if (Stopping()) {
            return;
        }
        handedOver = true;
        if (listReloaded_) {
            return;
        }
        if (company.name.empty()) {
            Debug(texts::NoNameLabel() + entry.url);
            Debug(texts::FailedPageLabel() + entry.url);
            return;
        }
        SaveCompany(company, count, entry, engine.id);
    });
    return handedOver;
}

void SearchRun::SaveCompany(const TCompany& company, std::size_t count, const PageEntry& entry,
                            int engineId) {
    std::size_t kept = 0;
    for (std::size_t index = 0; index < count; ++index) {
        ResultRow row = MakeResultRow(company, index, entry.url, engineId);
        if (!settings_.filter.Keep(row)) {
            continue;
        }
        ++kept;
        ++searched_;
        host_.SetStatus(texts::Searched() + std::to_string(searched_.load()), 2);
        host_.SetStatus(texts::SearchTime() + ElapsedText(startTime_), 3);
        results_.push_back(std::move(row));
        if (journal_) {
            journal_->Append(results_.back());
        }
        resultRows_ = results_.size();
        host_.ResultAdded(results_.back(), results_.size());
    }
    EngineItem& item = engines_[entry.engineRow];
    item.engine.resultCount += static_cast<int>(kept);
    host_.EngineRowChanged(entry.engineRow);
    WakeAll();
}

} // namespace corvane::collect
