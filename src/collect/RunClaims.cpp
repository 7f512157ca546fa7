// The run's side of the engine claims: which engines it may search while
// other workers collect into the same database.
#include "collect/CrawlerSlot.h"
#include "collect/MainThread.h"
#include "engines/EngineStatus.h"

#include <algorithm>

namespace corvane::collect {

bool SearchRun::TakeEngine(std::size_t row) {
    EngineItem& item = engines_[row];
    const std::int64_t id = item.engine.id;
    if (!claims_->Claim(id)) {
        return false;
    }
    if (std::find(claimed_.begin(), claimed_.end(), id) == claimed_.end()) {
        claimed_.push_back(id);
    }
    TakeStoredProgress(row);
    if (item.engine.state != engines::kStateDone) {
        return true;
    }
    // Another worker completed it.
    claims_->Release(id);
    std::erase(claimed_, id);
    item.stateText = engines::EngineStatusText(engines::kStateDone);
    item.pagesText = PagesText(item.engine, request_.KeywordRun());
    host_.EngineRowChanged(row);
    return false;
}

// Progress that differs from what this run found at its start was stored by
// another worker since, and wins over the run's own copy.
void SearchRun::TakeStoredProgress(std::size_t row) {
    TEngine& engine = engines_[row].engine;
    const auto stored = mainDb_.QueryOne(
        "SELECT zt, resultcount, wcpage, PageIndex, pagecount FROM engine WHERE id = ?",
        {std::int64_t{engine.id}});
    StoredProgress& found = stored_[row];
    if (!stored || (stored->Int("zt") == found.state && stored->Int("wcpage") == found.pagesDone &&
                    stored->Int("PageIndex") == found.urlTemplateIndex &&
                    stored->Int("resultcount") == found.resultCount)) {
        return;
    }
    engine.state = static_cast<int>(stored->Int("zt"));
    engine.resultCount = static_cast<int>(stored->Int("resultcount"));
    engine.pagesDone = static_cast<int>(stored->Int("wcpage"));
    engine.urlTemplateIndex = static_cast<int>(stored->Int("PageIndex"));
    engine.pageCount = static_cast<int>(stored->Int("pagecount"));
    found = {engine.state, engine.pagesDone, engine.urlTemplateIndex, engine.resultCount,
             engine.pageCount};
}

void SearchRun::RenewClaims() {
    claims_->Renew();
}

void SearchRun::ReleaseClaims(bool all) {
    std::erase_if(claimed_, [&](std::int64_t id) {
        const bool searched = std::any_of(slots_.begin(), slots_.end(), [&](const auto& slot) {
            return !slot->free && engines_[slot->engineRow].engine.id == id;
        });
        if (!all && searched) {
            return false;
        }
        claims_->Release(id);
        return true;
    });
}

std::vector<EngineItem> SearchRun::ClaimedItems() const {
    std::vector<EngineItem> items;
    for (const EngineItem& item : engines_) {
        if (std::find(claimed_.begin(), claimed_.end(), item.engine.id) != claimed_.end()) {
            items.push_back(item);
        }
    }
    return items;
}

} // namespace corvane::collect
