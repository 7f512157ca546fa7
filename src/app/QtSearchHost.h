#pragma once

#include "app/base/ResultListModel.h"
#include "collect/SearchHost.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// The host of a run inside the window. Hand-offs run on the GUI thread while
// the worker waits; what the run reports is gathered and handed to the view
// in batches, at most one every kFlushInterval, so a fast run never floods
// the event loop or repaints once per row.
namespace corvane::app {

// What a run shows; called on the GUI thread.
class RunView {
public:
    virtual ~RunView() = default;
    virtual void ShowStatus(const QString& text, int panel) = 0;
    virtual void ShowEngineRow(std::size_t row) = 0;
    virtual void ShowResults(std::vector<ResultListRow> rows) = 0;
    virtual void ShowDebugLines(const QStringList& lines) = 0;
    // The run stopped and its rows are saved (everything pending was shown).
    virtual void RunEnded(bool finishedByItself) = 0;
    // The run's last worker thread has ended.
    virtual void WorkersEnded() = 0;
};

class QtSearchHost : public QObject, public collect::SearchHost {
    Q_OBJECT

public:
    static constexpr int kFlushInterval = 150; // milliseconds

    // Lives on the GUI thread (the thread that creates it).
    explicit QtSearchHost(RunView& view, QObject* parent = nullptr);
    ~QtSearchHost() override;

    bool RunOnMainThread(const std::function<void()>& step) override;
    void SetStatus(const std::string& text, int panel) override;
    void EngineRowChanged(std::size_t row) override;
    void ResultAdded(const collect::ResultRow& row, std::size_t rowCount) override;
    void RunEnded(bool finishedByItself) override;
    void DebugLine(const std::string& line) override;
    void WorkersEnded() override;

    // Refuses every further hand-off and releases the workers waiting for
    // one (the window is closing). Safe to call more than once.
    void Close();
    // Shows what is pending now.
    void Flush();

private:
    struct Task;

    void RunTask(const std::shared_ptr<Task>& task);
    void ScheduleFlush();

    RunView& view_;
    QTimer flushTimer_;

    std::mutex mutex_; // tasks, closed, debug lines
    std::condition_variable taskDone_;
    bool closed_ = false;
    QStringList debugLines_;

    // GUI thread only.
    std::vector<ResultListRow> rows_;
    std::set<std::size_t> engineRows_;
    std::map<int, QString> counters_; // panels 2 and 3
};

} // namespace corvane::app
