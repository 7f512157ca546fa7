#pragma once

#include "collect/MainThread.h"
#include "collect/MainThreadLoop.h"
#include "collect/SearchHost.h"

#include <functional>
#include <mutex>
#include <string>

namespace corvane::collect {

// A run host without windows (corvane-cli, tests): the calling thread is the
// main thread and pumps a task loop; events go to optional callbacks.
class HeadlessHost : public SearchHost {
public:
    struct Events {
        std::function<void(const std::string& text, int panel)> status;
        std::function<void(std::size_t row)> engineChanged;
        std::function<void(const ResultRow& row, std::size_t rowCount)> resultAdded;
        std::function<void(const std::string& line)> debugLine; // serialised by the host
        // The run has ended and its rows are saved; downloads still under way are moot.
        std::function<void(bool finishedByItself)> runEnded;
    };

    HeadlessHost() = default;
    explicit HeadlessHost(Events events) : events_(std::move(events)) {}

    bool RunOnMainThread(const std::function<void()>& step) override { return loop_.Run(step); }
    void SetStatus(const std::string& text, int panel) override;
    void EngineRowChanged(std::size_t row) override;
    void ResultAdded(const ResultRow& row, std::size_t rowCount) override;
    void RunEnded(bool finishedByItself) override;
    void DebugLine(const std::string& line) override;
    void WorkersEnded() override { loop_.Wake(); }

    // Runs the main thread of a started run until it has ended and its
    // threads are gone. stopRequested is polled at least every 100 ms; when
    // it returns true the run is stopped as by the stop command.
    void RunUntilEnded(SearchRun& run, const std::function<bool()>& stopRequested = {});

    bool EndedByItself() const { return endedByItself_; }

private:
    Events events_;
    MainThreadLoop loop_;
    std::mutex debugMutex_;
    bool endedByItself_ = false;
};

} // namespace corvane::collect
