/*
 * Carries a run's calls over to the GUI thread and its reports on to the RunView. A worker's step
 * is queued and the worker sleeps until the step has run or Close is called; reports pile up in
 * buffers until a single-shot timer fires Flush. mutex_ guards closed_, the done flags and
 * debugLines_; the other buffers have no lock, so their callers must be on the GUI thread.
 */
#include "app/QtSearchHost.h"

#include "app/base/QtText.h"
#include "base/DebugLog.h"

#include <QThread>

namespace corvane::app {

struct QtSearchHost::Task {
    const std::function<void()>* step = nullptr;
    bool done = false;
};

QtSearchHost::QtSearchHost(RunView& view, QObject* parent) : QObject(parent), view_(view) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushInterval);
    connect(&flushTimer_, &QTimer::timeout, this, &QtSearchHost::Flush);
}

QtSearchHost::~QtSearchHost() {
    Close();
}

bool QtSearchHost::RunOnMainThread(const std::function<void()>& step) {
    // On the GUI thread the step runs directly: queued, it would wait for the event loop that this
    // very call is blocking.
    if (QThread::currentThread() == thread()) {
        if (closed_) {
            return false;
        }
        step();
        return true;
    }
    // Shared, because the queued lambda can outlive this call: after Close the worker returns
    // while the event is still pending. The step pointer dangles from then on, so RunTask tests
    // closed_ before using it.
    auto task = std::make_shared<Task>();
    task->step = &step;
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
    }
    QMetaObject::invokeMethod(
        this, [this, task] { RunTask(task); }, Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    taskDone_.wait(lock, [&] { return task->done || closed_; });
    // Close runs on the GUI thread, never during a step: a task not done by
    // then never runs, and RunTask will not touch the step.
    return task->done;
}

void QtSearchHost::RunTask(const std::shared_ptr<Task>& task) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
    }
    // A failed step still counts as done; otherwise its worker would sleep on until Close.
    try {
        (*task->step)();
    } catch (const std::exception& error) {
        DebugLog(std::string("main-thread step failed: ") + error.what());
    }
    std::lock_guard lock(mutex_);
    task->done = true;
    taskDone_.notify_all();
}

void QtSearchHost::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    taskDone_.notify_all();
}

void QtSearchHost::SetStatus(const std::string& text, int panel) {
    // The counters keep only their latest text: three texts for panel 2 within one interval give
    // one ShowStatus.
    if (panel == 2 || panel == 3) {
        counters_[panel] = FromGbk(text);
        ScheduleFlush();
        return;
    }
    view_.ShowStatus(FromGbk(text), panel);
}

void QtSearchHost::EngineRowChanged(std::size_t row) {
    engineRows_.insert(row);
    ScheduleFlush();
}

void QtSearchHost::ResultAdded(const collect::ResultRow& row, std::size_t /*rowCount*/) {
    rows_.push_back(ResultListRow{row, 0});
    ScheduleFlush();
}

void QtSearchHost::RunEnded(bool finishedByItself) {
    Flush();
    view_.RunEnded(finishedByItself);
}

void QtSearchHost::DebugLine(const std::string& line) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // Only the line that finds the list empty posts a wake-up; later ones ride along, as Flush
        // takes the whole list. The call is queued because a QTimer must be started on its own
        // thread.
        first = debugLines_.isEmpty();
        debugLines_.append(FromGbk(line));
    }
    if (first) {
        QMetaObject::invokeMethod(
            this, [this] { ScheduleFlush(); }, Qt::QueuedConnection);
    }
}

void QtSearchHost::WorkersEnded() {
    QMetaObject::invokeMethod(
        this, [this] { view_.WorkersEnded(); }, Qt::QueuedConnection);
}

void QtSearchHost::ScheduleFlush() {
    // A running timer is left alone: restarted by each report, it would not fire while reports
    // kept coming faster than the interval.
    if (!flushTimer_.isActive()) {
        flushTimer_.start();
    }
}

void QtSearchHost::Flush() {
    flushTimer_.stop();
    if (!rows_.empty()) {
        view_.ShowResults(std::exchange(rows_, {}));
    }
    for (std::size_t row : std::exchange(engineRows_, {})) {
        view_.ShowEngineRow(row);
    }
    for (const auto& [panel, text] : std::exchange(counters_, {})) {
        view_.ShowStatus(text, panel);
    }
    QStringList lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(debugLines_);
    }
    if (!lines.isEmpty()) {
        view_.ShowDebugLines(lines);
    }
}

} // namespace corvane::app
