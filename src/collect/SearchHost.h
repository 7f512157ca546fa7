#pragma once

#include "collect/Engine.h"
#include "collect/ResultRow.h"

#include <cstddef>
#include <functional>
#include <string>

namespace corvane::collect {

// One item of an engine list as a run sees it: tick, record and the texts of
// its state and page columns (GBK).
struct EngineItem {
    bool ticked = true;
    TEngine engine;
    std::string stateText;
    std::string pagesText;
};

// What the run needs from the program that hosts it (the desktop window or
// corvane-cli). The run touches engine items, the result buffer and the
// status texts only inside steps it hands to the main thread.
class SearchHost {
public:
    virtual ~SearchHost() = default;

    // Runs the step on the main thread and returns once it has run. Returns
    // false without running it when the host no longer runs steps.
    virtual bool RunOnMainThread(const std::function<void()>& step) = 0;

    // The calls below happen on the main thread.
    virtual void SetStatus(const std::string& text, int panel) = 0;
    virtual void EngineRowChanged(std::size_t row) = 0;
    virtual void ResultAdded(const ResultRow& row, std::size_t rowCount) = 0;
    // The run has stopped (by itself when every engine is complete, or on request).
    virtual void RunEnded(bool finishedByItself) = 0;

    // Debug-mode detail lines ("列表页面：..."); called from worker threads.
    virtual void DebugLine(const std::string& line) = 0;

    // Called by the last worker thread of a run as it ends, so a host that
    // waits for the end can look at once rather than at its next poll.
    virtual void WorkersEnded() {}
};

} // namespace corvane::collect
