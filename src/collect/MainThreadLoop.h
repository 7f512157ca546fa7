#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace corvane::collect {

// The main-thread task loop of a headless host: worker threads hand steps to
// it and wait until the thread that pumps the loop has run them.
class MainThreadLoop {
public:
    // From any thread but the pumping one: runs the step there and waits.
    // Returns false without running it once the loop is closed.
    bool Run(const std::function<void()>& step);

    // On the pumping thread: runs handed steps until done() is true. done()
    // is checked after every step and at least every `period`.
    void PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds period = std::chrono::milliseconds(100));

    // From any thread: makes the pumping thread check done() now, without a step.
    void Wake();

    // Refuses further steps and releases every waiting worker unrun.
    void Close();

private:
    // Each waiting worker has its own condition variable: a finished step
    // wakes only the worker that handed it over.
    struct Task {
        const std::function<void()>* step = nullptr;
        std::condition_variable finished; // run or dropped
        bool done = false;
        bool ran = false;
    };

    std::mutex mutex_;
    std::condition_variable wake_; // pumping thread: a task arrived
    std::deque<Task*> tasks_;
    bool closed_ = false;
    bool woken_ = false;
};

} // namespace corvane::collect
