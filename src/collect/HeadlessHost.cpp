/*
 * Passes a run's events to whichever callbacks are set, and drives the run by pumping the task
 * loop on the calling thread until the run and its threads are over.
 */
#include "collect/HeadlessHost.h"

namespace corvane::collect {

void HeadlessHost::SetStatus(const std::string& text, int panel) {
    if (events_.status) {
        events_.status(text, panel);
    }
}

void HeadlessHost::EngineRowChanged(std::size_t row) {
    if (events_.engineChanged) {
        events_.engineChanged(row);
    }
}

void HeadlessHost::ResultAdded(const ResultRow& row, std::size_t rowCount) {
    if (events_.resultAdded) {
        events_.resultAdded(row, rowCount);
    }
}

void HeadlessHost::RunEnded(bool finishedByItself) {
    // Stored before the callback, so EndedByItself() already answers for this run inside it.
    endedByItself_ = finishedByItself;
    if (events_.runEnded) {
        events_.runEnded(finishedByItself);
    }
}

void HeadlessHost::DebugLine(const std::string& line) {
    if (events_.debugLine) {
        // Held during the callback, which must therefore not write a debug line through this host
        // itself.
        std::lock_guard lock(debugMutex_);
        events_.debugLine(line);
    }
}

void HeadlessHost::RunUntilEnded(SearchRun& run, const std::function<bool()>& stopRequested) {
    loop_.PumpUntil([&] {
        if (run.Running() && stopRequested && stopRequested()) {
            run.S4Click();
        }
        // Both are needed: a run can be over while its threads are still finishing.
        return !run.Running() && run.ThreadsEnded();
    });
}

} // namespace corvane::collect
