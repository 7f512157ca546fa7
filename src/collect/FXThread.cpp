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
    CrawlerSlot& slot = *slots_[entry->slot];
    CompanyFX(*entry);
    // A stop may have kept the company from the buffer: its list page stays
    // unfinished, so the next run fetches it again.
    if (Stopping()) {
        return;
    }
    --slot.pending;
    slot.ready = true;
    WakeAll();
}

std::optional<SearchRun::PageEntry> SearchRun::GetNewPage() {
    if (queue_.empty() || Stopping()) {
        return std::nullopt;
    }
    PageEntry entry = std::move(queue_.front());
    queue_.pop_front();
    --queued_;
    slots_[entry.slot]->ready = false;
    return entry;
}

std::string SearchRun::FetchCompanyPages(const TEngine& engine, const std::string& sURL) {
    std::string combined;
    bool first = true;
    for (const std::string& address : SplitText(sURL, "^")) {
        if (!first) {
            std::this_thread::sleep_for(kPartPause);
        }
        first = false;
        combined += engine.CompanyPagesBySocket() ? downloader_.socketPage(address, true)
                                                  : downloader_.page(address, engine.cookie);
        if (settings_.debug) {
            Debug(texts::MatchedPageLabel() + address);
            Debug(std::string(65, '*'));
            Debug(combined);
        }
    }
    return combined;
}

void SearchRun::CompanyFX(const PageEntry& entry) {
    if (Stopping() || entry.url.empty()) {
        return;
    }
    const TEngine& engine = *entry.engine;
    TCompany company;
    try {
        const std::string page = FetchCompanyPages(engine, entry.url);
        const std::string firstAddress = entry.url.substr(0, entry.url.find('^'));
        company = GetCompany(firstAddress, page, engine, [this, &engine](const std::string& url) {
            return downloader_.page(url, engine.cookie);
        });
    } catch (const std::exception& error) {
        DebugLog("company page " + entry.url + " not analysed: " + error.what());
        return;
    }
    const std::size_t count = SplitText(company.name, "^").size();
    OnMain([&] {
        if (Stopping() || listReloaded_) {
            return;
        }
        if (company.name.empty()) {
            Debug(texts::NoNameLabel() + entry.url);
            Debug(texts::FailedPageLabel() + entry.url);
            return;
        }
        SaveCompany(company, count, entry, engine.id);
    });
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
