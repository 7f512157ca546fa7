#pragma once

#include "shell/LocalTime.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::store {
struct Settings;
}

// The daily scheduled search: the rule a once-a-second timer asks.
namespace corvane::shell {

// Whether the weekday list (TeskAutoZone) names the day: its digit followed by a comma.
bool WeekdayListed(std::string_view weekdays, int isoWeekday);

// The stored form of ticked days (Monday first): a comma, then each ticked
// day's digit and a comma (",1,7,"); empty when none is ticked.
std::string FormatWeekdayList(const std::array<bool, 7>& ticked);

struct TaskSchedule {
    std::chrono::seconds startTime{5 * 3600}; // TeskStartTime
    bool stopEnabled = false;                 // TeskAutoEnd
    std::chrono::seconds endTime{5 * 3600};   // TeskEndTime
    std::string weekdays;                     // TeskAutoZone
};

TaskSchedule ScheduleFrom(const store::Settings& settings);

enum class TaskAction {
    None,
    Start, // start the scheduled search now
    Stop,  // stop the scheduled search now (its stop time has come)
};

// Starts the scheduled search at most once per program run (until Rearm),
// at the start minute of a listed weekday while no search runs; stops a
// search it started at the stop time when that is switched on.
class TaskScheduler {
public:
    explicit TaskScheduler(TaskSchedule schedule = {}) : schedule_(std::move(schedule)) {}

    // New settings: the scheduled search may start again.
    void Rearm(TaskSchedule schedule);
    bool Fired() const { return fired_; }

    // One tick. `searching`: a search is running now.
    TaskAction Tick(LocalTime now, bool searching);

private:
    TaskSchedule schedule_;
    bool fired_ = false;
    std::optional<LocalTime> startedAt_; // set while the search it started runs
};

} // namespace corvane::shell
