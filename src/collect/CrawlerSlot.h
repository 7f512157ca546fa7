#pragma once

#include "collect/MainThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::collect {

// One list page of a crawler, from its fetch until every company page it
// queued is analysed.
struct SearchRun::ListPage {
    ListPage(CrawlerSlot& slotOfPage, int urlIndexOfPage, int pageNumber)
        : slot(slotOfPage), urlIndex(urlIndexOfPage), page(pageNumber) {}
    CrawlerSlot& slot; // the crawler that fetched it, woken when it is finished
    const int urlIndex;
    const int page;
    // Fetching it or queueing its links: only this says its links are all queued.
    std::atomic<bool> listing{true};
    std::atomic<int> pending{0}; // its company-page entries queued and not yet finished
    bool Finished() const { return !listing && pending <= 0; }
};

// One crawler slot of a run: its crawler thread and the crawler's state. The
// coordinator configures it (main thread) before the thread starts; then the
// crawler owns the plain fields, and the atomics are shared with analysers.
struct SearchRun::CrawlerSlot {
    std::atomic<bool> free{true};
    std::atomic<bool> stop{false};
    std::atomic<int> currentPage{0}; // last list page fetched under the current URL template
    std::thread thread;

    std::shared_ptr<const TEngine> engine; // templates, as they were when the slot took the engine
    std::size_t engineRow = 0;
    int pageCount = 0;
    std::vector<std::string> urlTemplates;
    int urlIndex = 0;
    std::string currentUrlTemplate;

    // The list pages fetched and not yet finished, oldest first (a finished
    // page stays until those before it are finished too), and the last page
    // up to which all are: the progress a save may record.
    std::mutex windowMutex;
    std::deque<std::shared_ptr<ListPage>> window;
    int doneUrlIndex = 0;
    int donePage = 0;

    // The crawler waits here for its next step. Whoever changes what its
    // predicate reads (a list page finished, the hold of an auto-save lifted,
    // a stop) calls Wake() after the change; the lock in between means the
    // crawler either sees the change or is already waiting for the wake-up.
    std::mutex wakeMutex;
    std::condition_variable wake;

    void WaitFor(std::chrono::milliseconds longest, const std::function<bool()>& ready) {
        std::unique_lock lock(wakeMutex);
        wake.wait_for(lock, longest, ready);
    }
    void Wake() {
        { std::lock_guard lock(wakeMutex); }
        wake.notify_one();
    }

    // Drops the finished pages at the front, moving the done position on.
    // Call with windowMutex held.
    void DropFinishedPages() {
        while (!window.empty() && window.front()->Finished()) {
            doneUrlIndex = window.front()->urlIndex;
            donePage = window.front()->page;
            window.pop_front();
        }
    }
};

} // namespace corvane::collect
