// The list crawler (TSearchThread): works through the list pages of one
// engine and queues the company pages it finds.
#include "base/DebugLog.h"
#include "collect/CrawlerSlot.h"
#include "collect/ListTemplate.h"
#include "collect/MainThread.h"
#include "collect/RunTexts.h"
#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <exception>

namespace corvane::collect {
namespace {

// Seen links are compared without regard to letter case.
std::string SeenKey(const std::string& link) {
    std::string key = link;
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

} // namespace

void SearchRun::SearchThreadBody(std::size_t slotIndex) {
    CrawlerSlot& slot = *slots_[slotIndex];
    const auto mayStep = [this, &slot] {
        return !held_ && slot.ready && slot.pending <= 0;
    };
    while (!Stopping() && !slot.stop) {
        WaitFor([this, &slot, &mayStep] { return Stopping() || slot.stop || mayStep(); });
        if (!Stopping() && !slot.stop && mayStep()) {
            MainSearch(slotIndex);
        }
    }
}

void SearchRun::MainSearch(std::size_t slotIndex) {
    try {
        SearchUrl(slotIndex);
    } catch (const std::exception& error) {
        slots_[slotIndex]->listing = false;
        slots_[slotIndex]->ready = true;
        DebugLog(std::string("list page skipped: ") + error.what());
    }
}

void SearchRun::SearchUrl(std::size_t slotIndex) {
    CrawlerSlot& slot = *slots_[slotIndex];
    if (Stopping() || slot.stop || slot.pending > 0) {
        return;
    }
    const TEngine& engine = *slot.engine;
    if (slot.currentPage < slot.pageCount) {
        // The page before is finished (nothing pending): it now counts as done.
        const bool advanced = OnMain([this, &slot] {
            if (Stopping()) {
                return;
            }
            if (!listReloaded_) {
                engines_[slot.engineRow].engine.pagesDone = slot.currentPage;
            }
            slot.ready = false;
            slot.listing = true;
            ++slot.currentPage;
        });
        if (!advanced || Stopping()) {
            return;
        }
        std::string address;
        try {
            address = BuildPageUrl(slot.currentUrlTemplate, slot.currentPage);
        } catch (const std::exception& error) {
            DebugLog("list page " + std::to_string(slot.currentPage.load()) +
                     " skipped: " + error.what());
        }
        if (!address.empty()) {
            Debug(texts::ListPageLabel() + address);
            Debug(texts::ListTemplateLabel() + engine.listTemplate);
            TableFX(address, slotIndex);
        }
        // A stop may have cut the page short before all its links were queued:
        // it stays unfinished, so the next run fetches it again.
        if (Stopping()) {
            return;
        }
        ++listPages_;
        slot.listing = false;
        slot.ready = true;
        WakeAll();
        OnMain([this, &slot] { ShowSlotProgress(slot); });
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
            slot.currentPage = 0;
            if (!listReloaded_) {
                TEngine& record = engines_[slot.engineRow].engine;
                record.urlTemplateIndex = slot.urlIndex;
                record.pagesDone = 0;
            }
            ShowSlotProgress(slot);
        });
        return;
    }
    OnMain([this, &slot] {
        if (Stopping()) {
            return;
        }
        if (!listReloaded_) {
            EngineItem& item = engines_[slot.engineRow];
            item.engine.pagesDone = slot.currentPage;
            item.engine.state = engines::kStateDone;
            item.stateText = engines::EngineStatusText(engines::kStateDone);
            host_.EngineRowChanged(slot.engineRow);
        }
        slot.stop = true;
        slot.free = true;
        slotFreed_ = true;
    });
    WakeAll();
}

void SearchRun::ShowSlotProgress(CrawlerSlot& slot) {
    if (Stopping() || listReloaded_) {
        return;
    }
    EngineItem& item = engines_[slot.engineRow];
    item.engine.pageCount = slot.pageCount;
    item.pagesText = std::to_string(slot.currentPage.load()) + "/" + std::to_string(slot.pageCount);
    item.stateText = texts::SearchingAt(slot.urlIndex);
    host_.EngineRowChanged(slot.engineRow);
}

std::string SearchRun::FetchListPage(const TEngine& engine, const std::string& url) const {
    std::string page =
        engine.referer ? downloader_.socketPage(url, false) : downloader_.page(url, engine.cookie);
    return engine.ListPagesUtf8() ? Utf8ToGbk(page) : page;
}

void SearchRun::TableFX(const std::string& sURL, std::size_t slotIndex) {
    CrawlerSlot& slot = *slots_[slotIndex];
    if (Stopping()) {
        return;
    }
    PauseIfDue();
    const TEngine& engine = *slot.engine;
    const bool firstKeywordPage = request_.KeywordRun() && slot.currentPage == 1;
    try {
        if (engine.listTemplate.empty()) {
            if (!firstKeywordPage) {
                QueueLinks(slotIndex, sURL, {sURL}, std::string(), false);
            } else {
                TakePageCount(slot, FetchListPage(engine, sURL));
            }
            return;
        }
        const std::string page = FetchListPage(engine, sURL);
        if (page.empty()) {
            DebugLog("list page empty or not fetched: " + sURL);
            return;
        }
        for (const ListTemplatePart& part : ParseListTemplate(engine.listTemplate)) {
            if (firstKeywordPage) {
                TakePageCount(slot, page);
            }
            const std::vector<std::string> links = FindListLinks(part, page);
            if (Stopping()) {
                return;
            }
            QueueLinks(slotIndex, sURL, links, part.exclusion, true);
        }
    } catch (const std::exception& error) {
        DebugLog("list page " + sURL + " not analysed: " + error.what());
    }
}

void SearchRun::TakePageCount(CrawlerSlot& slot, const std::string& page) {
    if (const auto count = PageCountFromPage(slot.engine->pageCountTemplate, page)) {
        slot.pageCount = *count;
    }
}

void SearchRun::QueueLinks(std::size_t slotIndex, const std::string& sURL,
                           const std::vector<std::string>& links, const std::string& exclusion,
                           bool checkSeen) {
    for (const std::string& link : links) {
        Debug(texts::LinkLabel() + link);
    }
    OnMain([&] {
        CrawlerSlot& slot = *slots_[slotIndex];
        for (const std::string& link : links) {
            if (Stopping()) {
                return;
            }
            // Seen links are compared as absolute addresses: the same relative
            // link on another site is another page.
            std::string address = ResolveLink(sURL, link);
            std::string key;
            if (checkSeen) {
                key = SeenKey(address);
                if (seenLinks_.contains(key)) {
                    Debug(texts::RepeatLabel() + link);
                    continue;
                }
            }
            if (!exclusion.empty() && GbkFind(address, exclusion) != std::string::npos) {
                continue;
            }
            ++slot.pending;
            AddPageUrl({slot.engineRow, slotIndex, slot.engine, std::move(address)});
            if (checkSeen) {
                seenLinks_.insert(std::move(key));
            }
        }
    });
}

void SearchRun::AddPageUrl(PageEntry entry) {
    queue_.push_back(std::move(entry));
    ++queued_;
    WakeAll();
}

} // namespace corvane::collect
