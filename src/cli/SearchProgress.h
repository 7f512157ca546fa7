#pragma once

#include "collect/HeadlessHost.h"
#include "collect/MainThread.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <vector>

// What corvane-cli shows while a search runs: one refreshing progress line on
// stderr, and debug lines with --debug.
namespace corvane::cli {

class SearchProgress {
public:
    SearchProgress(std::ostream& err, const std::vector<collect::EngineItem>& engines, bool debug);

    // Host events that refresh the line; give them to the HeadlessHost.
    collect::HeadlessHost::Events Events();
    void Attach(const collect::SearchRun& run) { run_ = &run; }
    // Redraws the line if it has not been drawn for a moment (main thread).
    void Refresh(bool force = false);
    // Ends the progress line.
    void Finish();

private:
    std::ostream& err_;
    const std::vector<collect::EngineItem>& engines_;
    const collect::SearchRun* run_ = nullptr;
    bool debug_;
    std::mutex outputMutex_; // debug lines come from worker threads
    bool drawn_ = false;
    bool lineOpen_ = false; // the progress line is on screen without its line end
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDraw_;
};

// Turns SIGINT and SIGTERM into a stop request while it lives.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool Requested() const;
};

} // namespace corvane::cli
