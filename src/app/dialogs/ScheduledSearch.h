#pragma once

#include "shell/TaskScheduler.h"

#include <QObject>

#include <functional>

namespace corvane::app {

class Shell;

// timTask: once a second while the scheduled search is on, asks the
// scheduler; starts the search over the engines of the node "计划任务" or
// stops the search it started at the stop time.
class ScheduledSearch : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<shell::LocalTime()>;

    explicit ScheduledSearch(Shell& shell, Clock clock = shell::LocalNow);

    // The settings changed (start-up, options confirmed): the search may run
    // again, and the timer runs while the schedule is on.
    void Rearm();
    // One tick of the timer.
    void Tick();

    const shell::TaskScheduler& Scheduler() const { return scheduler_; }

private:
    Shell& shell_;
    Clock clock_;
    shell::TaskScheduler scheduler_;
};

} // namespace corvane::app
