// The run's side of the engine claims: which engines it may search while
// other workers collect into the same database.
#include "collect/CrawlerSlot.h"
#include "collect/MainThread.h"
#include "engines/EngineStatus.h"

#include "base/DebugLog.h"

#include <algorithm>

namespace corvane::collect {
namespace {

bool SameProgress(const auto& a, const auto& b) {
    return a.state == b.state && a.pagesDone == b.pagesDone &&
           a.urlTemplateIndex == b.urlTemplateIndex && a.resultCount == b.resultCount;
}

} // namespace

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

// Nothing when the table cannot be read (logged): the run keeps its own copy.
std::optional<SearchRun::StoredProgress> SearchRun::ReadStoredProgress(std::int64_t engineId) {
    std::optional<store::Row> stored;
    try {
        stored = mainDb_.QueryOne(
            "SELECT zt, resultcount, wcpage, PageIndex, pagecount FROM engine WHERE id = ?",
            {engineId});
    } catch (const store::DbError& error) {
        DebugLog(std::string("stored progress not read: ") + error.what());
    }
    if (!stored) {
        return std::nullopt;
    }
    return StoredProgress{
        static_cast<int>(stored->Int("zt")), static_cast<int>(stored->Int("wcpage")),
        static_cast<int>(stored->Int("PageIndex")), static_cast<int>(stored->Int("resultcount")),
        static_cast<int>(stored->Int("pagecount"))};
}

// Progress in the table that differs from what it held when this run last
// looked was stored by another worker since, and wins over the run's own
// copy (which may differ from the table on purpose: a new keyword).
void SearchRun::TakeStoredProgress(std::size_t row) {
    TEngine& engine = engines_[row].engine;
    const auto stored = ReadStoredProgress(engine.id);
    const auto seen = tableProgress_.find(engine.id);
    if (!stored || seen == tableProgress_.end() || SameProgress(*stored, seen->second)) {
        return;
    }
    seen->second = *stored;
    stored_[row] = *stored;
    engine.state = stored->state;
    engine.pagesDone = stored->pagesDone;
    engine.urlTemplateIndex = stored->urlTemplateIndex;
    engine.resultCount = stored->resultCount;
    engine.pageCount = stored->pageCount;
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
