/*
 * Links the shell's task timer to the scheduler: a tick passes the clock's time and the searching
 * state on, and Tick carries out the action that comes back. Rearm loads the schedule from the
 * settings and starts or stops the timer to match.
 */
#include "app/dialogs/ScheduledSearch.h"

#include "app/base/Shell.h"
#include "store/Settings.h"

#include <QTimer>

namespace corvane::app {

ScheduledSearch::ScheduledSearch(Shell& shell, Clock clock)
    : QObject(&shell), shell_(shell), clock_(std::move(clock)) {
    connect(shell_.Timer(ShellTimer::Task), &QTimer::timeout, this, &ScheduledSearch::Tick);
    Rearm();
}

void ScheduledSearch::Rearm() {
    scheduler_.Rearm(shell::ScheduleFrom(shell_.Settings()));
    QTimer* timer = shell_.Timer(ShellTimer::Task);
    if (shell_.Settings().teskAuto) {
        timer->start();
    } else {
        timer->stop();
    }
}

void ScheduledSearch::Tick() {
    switch (scheduler_.Tick(clock_(), shell_.Searching())) {
    case shell::TaskAction::Start:
        // StartSearch takes no engines itself, so the node is selected first; if that fails,
        // nothing starts.
        if (shell_.SelectCategory(-2, engines::SortKind::ScheduledTask)) {
            shell_.StartSearch();
        }
        break;
    case shell::TaskAction::Stop:
        shell_.StopSearch();
        break;
    case shell::TaskAction::None:
        break;
    }
}

} // namespace corvane::app
