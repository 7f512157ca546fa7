/*
 * Decides on each timer tick whether to start or stop the scheduled search; the caller carries out
 * the answer and reports through `searching` whether a search runs. Two pieces of state link the
 * ticks: fired_ blocks a second start until Rearm, and startedAt_ marks a running search as the
 * scheduler's own.
 */
#include "shell/TaskScheduler.h"

#include "store/Settings.h"

namespace corvane::shell {
namespace {

int Minutes(std::chrono::seconds timeOfDay) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(timeOfDay).count());
}

} // namespace

bool WeekdayListed(std::string_view weekdays, int isoWeekday) {
    const std::string entry = std::to_string(isoWeekday) + ",";
    return weekdays.find(entry) != std::string_view::npos;
}

std::string FormatWeekdayList(const std::array<bool, 7>& ticked) {
    std::string list;
    for (std::size_t day = 0; day < ticked.size(); ++day) {
        if (ticked[day]) {
            list += "," + std::to_string(day + 1);
        }
    }
    return list.empty() ? list : list + ",";
}

TaskSchedule ScheduleFrom(const store::Settings& settings) {
    return {settings.teskStartTime, settings.teskAutoEnd, settings.teskEndTime,
            settings.teskAutoZone};
}

// Leaves startedAt_ alone, so a scheduled search already running can still be stopped, now by the
// new end time.
void TaskScheduler::Rearm(TaskSchedule schedule) {
    schedule_ = std::move(schedule);
    fired_ = false;
}

TaskAction TaskScheduler::Tick(LocalTime now, bool searching) {
    if (searching) {
        // Not in the minute it started, so equal start and stop times mean a whole day.
        if (startedAt_ && schedule_.stopEnabled && MinuteOfDay(now) == Minutes(schedule_.endTime) &&
            now - *startedAt_ >= std::chrono::minutes(1)) {
            startedAt_.reset();
            return TaskAction::Stop;
        }
        return TaskAction::None;
    }
    startedAt_.reset(); // the search it started (if any) has ended
    if (fired_ || !WeekdayListed(schedule_.weekdays, IsoWeekday(now)) ||
        MinuteOfDay(now) != Minutes(schedule_.startTime)) {
        return TaskAction::None;
    }
    fired_ = true;
    // The next tick must already report a running search, or this is cleared and no Stop follows.
    startedAt_ = now;
    return TaskAction::Start;
}

} // namespace corvane::shell
