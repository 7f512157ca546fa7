/*
 * Passes steps from worker threads to the pumping thread through a queue of pointers to tasks that
 * live on the workers' stacks. Run queues a task and blocks, PumpUntil takes tasks in arrival
 * order and marks them done, and Close releases those still queued. One mutex guards the queue,
 * both flags and the state of each task.
 */
#include "collect/MainThreadLoop.h"

#include "base/DebugLog.h"

#include <exception>
#include <string>

namespace corvane::collect {

bool MainThreadLoop::Run(const std::function<void()>& step) {
    Task task;
    task.step = &step;
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    tasks_.push_back(&task);
    wake_.notify_one();
    task.finished.wait(lock, [&task] { return task.done; });
    return task.ran;
}

void MainThreadLoop::PumpUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds period) {
    while (!done()) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, period, [this] { return !tasks_.empty() || woken_; });
        woken_ = false;
        if (tasks_.empty()) {
            continue;
        }
        Task* task = tasks_.front();
        tasks_.pop_front();
        // The step runs unlocked, so other workers can queue and Wake or Close can get in
        // meanwhile.
        lock.unlock();
        try {
            (*task->step)();
        } catch (const std::exception& error) {
            DebugLog(std::string("main-thread step failed: ") + error.what());
        }
        lock.lock();
        // Also set when the step threw a std::exception: true from Run means it was run, not that
        // it succeeded.
        task->ran = true;
        task->done = true;
        // Under the lock: once it sees done, the worker may return and take
        // the task with it.
        task->finished.notify_one();
    }
}

void MainThreadLoop::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void MainThreadLoop::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (Task* task : tasks_) {
        // ran stays false, which makes Run return false in the released worker.
        task->done = true;
        task->finished.notify_one();
    }
    tasks_.clear();
}

} // namespace corvane::collect
