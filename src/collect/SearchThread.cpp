// The list crawler (TSearchThread): works through the list pages of one

#include "base/AsciiText.h"
// engine and queues the company pages it finds.
#include "base/DebugLog.h"
#include "collect/CrawlerSlot.h"
#include "collect/ListTemplate.h"
#include "collect/MainThread.h"
#include "collect/RunTexts.h"
#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/PageEncoding.h"
#include "templates/TextClean.h"

#include <exception>

namespace corvane::collect {
namespace {

// Seen links are compared without regard to letter case.
std::string SeenKey(const std::string& link) {
    return AsciiLower(link);
}

} // namespace

// Runs one step at a time for one slot. The wait can end without a step being due, so the stop
// flags and MayStep are checked again before MainSearch is called.
void SearchRun::SearchThreadBody(std::size_t slotIndex) {
    CrawlerSlot& slot = *slots_[slotIndex];
    while (!Stopping() && !slot.stop) {
        slot.WaitFor(settings_.idleWait,
                     [this, &slot] { return Stopping() || slot.stop || MayStep(slot); });
        if (!Stopping() && !slot.stop && MayStep(slot)) {
            MainSearch(slotIndex);
        }
    }
}

// A crawler fetches a list page while at most ListAhead pages before it are
// unfinished; it moves to the next URL template at once, and completes its
// engine only when every page is finished.
bool SearchRun::MayStep(CrawlerSlot& slot) {
    if (held_) {
        return false;
    }
    std::lock_guard lock(slot.windowMutex);
    // Finished pages must leave the window first, since the tests below take its size as the
    // number of unfinished pages.
    slot.DropFinishedPages();
    if (slot.currentPage < slot.pageCount) {
        // With listAhead 2 a page is fetched while two or fewer are unfinished, so up to three can
        // be open at once. A negative setting counts as 0, which means one page at a time.
        return slot.window.size() <= static_cast<std::size_t>(std::max(settings_.listAhead, 0));
    }
    // True while a URL template is left to move to or, on the last one, once the window is empty
    // and the engine can be completed. The size becomes an int before the subtraction, so an empty
    // list gives -1 instead of wrapping round.
    return slot.urlIndex < static_cast<int>(slot.urlTemplates.size()) - 1 || slot.window.empty();
}

void SearchRun::MainSearch(std::size_t slotIndex) {
    // An exception that left a thread's function would end the program; here it costs one step,
    // and the loop in SearchThreadBody goes on.
    try {
        SearchUrl(slotIndex);
    } catch (const std::exception& error) {
        DebugLog(std::string("list step skipped: ") + error.what());
    }
}

// Takes one step per call: the next list page while currentPage is below pageCount, else the next
// URL template, else the engine's completion. From the start of the first of two templates with 3
// pages each, the calls fetch pages 1 to 3, switch, fetch 1 to 3 again, then complete.
void SearchRun::SearchUrl(std::size_t slotIndex) {
    CrawlerSlot& slot = *slots_[slotIndex];
    if (Stopping() || slot.stop) {
        return;
    }
    const TEngine& engine = *slot.engine;
    if (slot.currentPage < slot.pageCount) {
        FetchNextListPage(slot);
        return;
    }
    if (slot.urlIndex < static_cast<int>(slot.urlTemplates.size()) - 1) {
        ++slot.urlIndex;
        slot.currentUrlTemplate =
            SubstituteKeyRegion(slot.urlTemplates[static_cast<std::size_t>(slot.urlIndex)],
                                engine.id, request_.keyRegion);
        OnMain([this, &slot] {
            if (Stopping()) {
                return;
            }
            // Going back to 0 makes the next call fetch page 1 of the new template. pageCount
            // keeps its value until a page gives another.
            slot.currentPage = 0;
            ShowSlotProgress(slot);
        });
        return;
    }
    OnMain([this, &slot] {
        if (Stopping()) {
            return;
        }
        // After a reload the engine items are left alone, yet the slot is still stopped and freed
        // below.
        if (!listReloaded_) {
            RecordProgress(slot);
            EngineItem& item = engines_[slot.engineRow];
            item.engine.state = engines::kStateDone;
            item.stateText = engines::EngineStatusText(engines::kStateDone);
            host_.EngineRowChanged(slot.engineRow);
            engineCompleted_ = true;
        }
        slot.stop = true;
        slot.free = true;
        slotFreed_ = true;
    });
    WakeAll();
}

void SearchRun::FetchNextListPage(CrawlerSlot& slot) {
    // No trip to the main thread: the engine's progress is taken from the
    // window before every save and at the end.
    if (Stopping()) {
        return;
    }
    // Pages count from 1, so currentPage 4 means that page 5 comes next. The page enters the
    // window before currentPage counts it, so progress taken from the window in between cannot
    // overlook it.
    const auto listPage = std::make_shared<ListPage>(slot, slot.urlIndex, slot.currentPage + 1);
    {
        std::lock_guard lock(slot.windowMutex);
        slot.window.push_back(listPage);
    }
    ++slot.currentPage;
    // However the page ends (fetched, failed, skipped), its links are all
    // queued then. Only this crawler waits for it, and it looks again before
    // it waits.
    struct ListingEnds {
        ListPage& page;
        ~ListingEnds() { page.listing = false; }
    } listingEnds{*listPage};
    std::string address;
    // A URL that cannot be built leaves address empty: the page is skipped but still counted in
    // currentPage and listPages_, so the crawler moves on to the next one.
    try {
        address = BuildPageUrl(slot.currentUrlTemplate, listPage->page);
    } catch (const std::exception& error) {
        DebugLog("list page " + std::to_string(listPage->page) + " skipped: " + error.what());
    }
    if (!address.empty()) {
        Debug(texts::ListPageLabel() + address);
        Debug(texts::ListTemplateLabel() + slot.engine->listTemplate);
        TableFX(address, slot, listPage);
    }
    ++listPages_;
    OnMain([this, &slot] { ShowSlotProgress(slot); });
}

// Changes the engine item and calls the host, so it has to run on the main thread; both callers
// hand it over through OnMain.
void SearchRun::ShowSlotProgress(CrawlerSlot& slot) {
    if (Stopping() || listReloaded_) {
        return;
    }
    EngineItem& item = engines_[slot.engineRow];
    item.engine.pageCount = slot.pageCount;
    item.pagesText = std::to_string(slot.currentPage.load()) + "/" + std::to_string(slot.pageCount);
    item.stateText = texts::SearchingAt(slot.urlIndex);
    host_.EngineRowChanged(slot.engineRow);
    ShowCounts(slot.engineRow);
}

// nullopt means the fetch failed; an empty string is a page that did not fail but has no text,
// which TableFX counts as a list page without links.
std::optional<std::string> SearchRun::FetchListPage(const TEngine& engine, const std::string& url,
                                                    std::size_t row) {
    const FetchedPage page =
        engine.referer ? downloader_.socketPage(url, false) : downloader_.page(url, engine.cookie);
    if (PageFailed(page, url, row, true)) {
        return std::nullopt;
    }
    if (engine.AutoEncoding()) {
        return PageToGbk(page.body, page.contentType);
    }
    return engine.ListPagesUtf8() ? Utf8ToGbk(page.body) : page.body;
}

void SearchRun::TableFX(const std::string& sURL, CrawlerSlot& slot,
                        const std::shared_ptr<ListPage>& listPage) {
    if (Stopping()) {
        return;
    }
    PauseIfDue();
    const TEngine& engine = *slot.engine;
    const bool firstKeywordPage = request_.KeywordRun() && listPage->page == 1;
    try {
        // Without a list template the address itself is the company page and is queued unread,
        // with no check against seen links. Page 1 of a keyword run is the exception: it is
        // fetched for its page count and not queued.
        if (engine.listTemplate.empty()) {
            if (!firstKeywordPage) {
                QueueLinks(slot, listPage, sURL, {sURL}, std::string(), false);
            } else if (const auto page = FetchListPage(engine, sURL, slot.engineRow)) {
                TakePageCount(slot, *page);
            }
            return;
        }
        const auto fetched = FetchListPage(engine, sURL, slot.engineRow);
        if (!fetched) {
            return;
        }
        const std::string& page = *fetched;
        std::size_t found = 0;
        if (!page.empty()) {
            for (const ListTemplatePart& part : ParseListTemplate(engine.listTemplate)) {
                if (firstKeywordPage) {
                    TakePageCount(slot, page);
                }
                const std::vector<std::string> links = FindListLinks(part, page);
                if (Stopping()) {
                    return;
                }
                // Counted before exclusions and repeats are taken out, so a page whose links are
                // all known already does not pass for one without links.
                found += links.size();
                QueueLinks(slot, listPage, sURL, links, part.exclusion, true);
            }
        }
        if (found == 0 && request_.KeywordRun() && !page.empty()) {
            // A search page without a hit is an answer, not a failure.
            Count(slot.engineRow, [](EngineCounts& counts) { ++counts.searchPagesWithoutHit; });
            GaveNothing(sURL, "no hit for the keyword");
        } else if (found == 0) {
            Count(slot.engineRow, [](EngineCounts& counts) { ++counts.listPagesWithoutLinks; });
            GaveNothing(sURL, page.empty() ? "list page empty" : "list template found no link");
        }
    } catch (const std::exception& error) {
        DebugLog("list page " + sURL + " not analysed: " + error.what());
        Count(slot.engineRow, [](EngineCounts& counts) { ++counts.listPagesWithoutLinks; });
        GaveNothing(sURL, std::string("list page not analysed: ") + error.what());
    }
}

// When the page shows no count, pageCount stays as it was. SearchUrl compares currentPage with it,
// so a new count decides how many more pages are fetched.
void SearchRun::TakePageCount(CrawlerSlot& slot, const std::string& page) {
    if (const auto count = PageCountFromPage(slot.engine->pageCountTemplate, page)) {
        slot.pageCount = *count;
    }
}

void SearchRun::QueueLinks(CrawlerSlot& slot, const std::shared_ptr<ListPage>& listPage,
                           const std::string& sURL, const std::vector<std::string>& links,
                           const std::string& exclusion, bool checkSeen) {
    for (const std::string& link : links) {
        Debug(texts::LinkLabel() + link);
    }
    for (const std::string& link : links) {
        if (Stopping()) {
            return;
        }
        // Seen links are compared as absolute addresses: the same relative
        // link on another site is another page.
        std::string address = ResolveLink(sURL, link);
        // An excluded link is skipped before it enters seenLinks_, so another engine can still
        // queue it.
        if (!exclusion.empty() && GbkFind(address, exclusion) != std::string::npos) {
            continue;
        }
        bool repeated = false;
        bool takenByOther = false;
        {
            // Lookup and insertion share one lock, so two crawlers that find the same link at once
            // cannot both queue it.
            std::lock_guard lock(queueMutex_);
            if (checkSeen) {
                // The entry keeps the row that came first. If row 0 queued a link and row 3 finds
                // it, it is repeated and counted for row 3 as taken by another; a second find by
                // row 0 is only repeated.
                const auto [seen, added] = seenLinks_.try_emplace(SeenKey(address), slot.engineRow);
                repeated = !added;
                takenByOther = repeated && seen->second != slot.engineRow;
            }
            if (!repeated) {
                // pending rises before the entry is in the queue, so the count already includes a
                // link when a worker takes it.
                ++listPage->pending;
                AddPageUrl({slot.engineRow, listPage, slot.engine, std::move(address)});
            }
        }
        // Outside the lock: a host's debug line may take its time.
        if (repeated) {
            Debug(texts::RepeatLabel() + link);
        }
        if (takenByOther) {
            Count(slot.engineRow, [](EngineCounts& counts) { ++counts.linksTakenByOther; });
        }
    }
}

// With queueMutex_ held.
void SearchRun::AddPageUrl(PageEntry entry) {
    queue_.push_back(std::move(entry));
    queueReady_.notify_one();
}

} // namespace corvane::collect
