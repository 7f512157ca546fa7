#pragma once

#include "collect/MainThread.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace corvane::collect {

// One crawler slot of a run: its crawler thread and the crawler's state. The
// coordinator configures it (main thread) before the thread starts; then the
// crawler owns the plain fields, and the atomics are shared with analysers.
struct SearchRun::CrawlerSlot {
    std::atomic<bool> free{true};
    std::atomic<bool> ready{true}; // may fetch its next list page
    // Fetching its current list page or queueing its links; analysers may set
    // ready meanwhile (between list-template parts), so only this says the
    // page's links are all queued.
    std::atomic<bool> listing{false};
    std::atomic<int> pending{0}; // company-page entries queued and not yet finished
    std::atomic<bool> stop{false};
    std::atomic<int> currentPage{0}; // last list page fetched under the current URL template
    std::thread thread;

    std::shared_ptr<const TEngine> engine; // templates, as they were when the slot took the engine
    std::size_t engineRow = 0;
    int pageCount = 0;
    std::vector<std::string> urlTemplates;
    int urlIndex = 0;
    std::string currentUrlTemplate;
};

} // namespace corvane::collect
