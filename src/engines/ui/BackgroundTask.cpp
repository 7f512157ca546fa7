/*
 * Runs one job at a time on a std::thread and brings its result back through the object's event
 * queue: Start launches the job, and Post ends the busy state.
 */
#include "engines/ui/BackgroundTask.h"

#include <QMetaObject>

namespace corvane::engines::ui {

BackgroundTask::~BackgroundTask() {
    Join();
}

bool BackgroundTask::Start(std::function<void()> body) {
    if (busy_) {
        return false;
    }
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // would terminate the program.
    Join();
    busy_ = true;
    Q_EMIT BusyChanged(true);
    thread_ = std::thread(std::move(body));
    return true;
}

void BackgroundTask::Post(std::function<void()> step) {
    // Queued to this object: dropped by Qt if the task is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step)] {
            busy_ = false;
            step();
            Q_EMIT BusyChanged(false);
        },
        Qt::QueuedConnection);
}

void BackgroundTask::OnGuiThread(const std::function<void()>& step) {
    QMetaObject::invokeMethod(this, step, Qt::BlockingQueuedConnection);
}

void BackgroundTask::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace corvane::engines::ui
