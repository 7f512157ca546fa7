/*
 * Feeds a scheduler invented local times plus a flag for whether a search is running, and checks
 * if each Tick answers Start, Stop or None. No real clock is read. The scheduler remembers between
 * ticks that it has fired and whether the running search is its own, so the order of the ticks
 * within a test matters.
 */
#include "shell/TaskScheduler.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;

// 2024-05-06 is a Monday.
LocalTime At(int day, int hour, int minute, int second = 0) {
    return MakeLocalTime(2024, 5, day, hour, minute, second);
}

TaskSchedule EveryDayAtFive() {
    // The fields are start time, whether to stop, stop time and weekday list. The stop time equals
    // the start here but has no effect while the stop is off.
    return {5h, false, 5h, "1,2,3,4,5,6,7,"};
}

TEST(TaskSchedulerTest, WeekdayListsAsTheSettingsKeepThem) {
    // Flag position i becomes day number i + 1, with Monday as 1, so the first and last flags give
    // 1 and 7.
    EXPECT_EQ(FormatWeekdayList({true, false, false, false, false, false, true}), ",1,7,");
    EXPECT_EQ(FormatWeekdayList({true, false, true, false, true, false, false}), ",1,3,5,");
    EXPECT_EQ(FormatWeekdayList({}), "");
    EXPECT_TRUE(WeekdayListed(",1,7,", 7));
    EXPECT_FALSE(WeekdayListed(",1,7,", 2));
    EXPECT_FALSE(WeekdayListed("1,2,3", 3)); // a day counts only with its comma
    EXPECT_FALSE(WeekdayListed("", 1));
}

TEST(TaskSchedulerTest, StartsAtTheMinuteOnceAndAgainOnlyAfterRearm) {
    TaskScheduler scheduler(EveryDayAtFive());
    EXPECT_EQ(scheduler.Tick(At(6, 4, 59, 59), false), TaskAction::None);
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 0), false), TaskAction::Start);
    EXPECT_TRUE(scheduler.Fired());
    // The run ended within the minute: the next tick of that minute must not start it again.
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 1), false), TaskAction::None);
    // Tuesday at five matches the schedule, but a scheduler that has fired stays silent until
    // Rearm.
    EXPECT_EQ(scheduler.Tick(At(7, 5, 0, 0), false), TaskAction::None);

    scheduler.Rearm(EveryDayAtFive());
    EXPECT_FALSE(scheduler.Fired());
    // Rearming at 5:01 does not make up for the missed minute; the start waits for the next day.
    EXPECT_EQ(scheduler.Tick(At(7, 5, 1, 0), false), TaskAction::None);
    // The start matches the minute, not the exact second, so a tick at 5:00:30 is still in time.
    EXPECT_EQ(scheduler.Tick(At(8, 5, 0, 30), false), TaskAction::Start);
}

TEST(TaskSchedulerTest, ARunningSearchDefersTheStartWithinTheMinute) {
    TaskScheduler scheduler(EveryDayAtFive());
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 0), true), TaskAction::None);
    // A deferred start is not used up: Fired stays false, which lets the tick at second 40 start
    // the search.
    EXPECT_FALSE(scheduler.Fired());
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 40), false), TaskAction::Start);

    TaskScheduler late(EveryDayAtFive());
    EXPECT_EQ(late.Tick(At(6, 5, 0, 59), true), TaskAction::None);
    EXPECT_EQ(late.Tick(At(6, 5, 1, 0), false), TaskAction::None); // the minute has passed
}

TEST(TaskSchedulerTest, OnlyListedWeekdays) {
    TaskScheduler scheduler({5h, false, 5h, ",6,7,"});
    for (int day = 6; day <= 10; ++day) { // Monday to Friday
        EXPECT_EQ(scheduler.Tick(At(day, 5, 0), false), TaskAction::None) << day;
    }
    EXPECT_EQ(scheduler.Tick(At(11, 5, 0), false), TaskAction::Start); // Saturday

    // An empty list contains no weekday, so even the right minute brings no start.
    TaskScheduler never({5h, false, 5h, ""});
    EXPECT_EQ(never.Tick(At(6, 5, 0), false), TaskAction::None);
}

TEST(TaskSchedulerTest, StopsTheSearchItStartedAtTheStopTime) {
    // The stop time is earlier in the day than the start, so it belongs to the next morning:
    // Monday 22:00 to Tuesday 6:30.
    TaskScheduler scheduler({22h, true, 6h + 30min, "1,2,3,4,5,6,7,"});
    ASSERT_EQ(scheduler.Tick(At(6, 22, 0), false), TaskAction::Start);
    EXPECT_EQ(scheduler.Tick(At(7, 6, 29, 59), true), TaskAction::None);
    EXPECT_EQ(scheduler.Tick(At(7, 6, 30, 0), true), TaskAction::Stop);
    EXPECT_EQ(scheduler.Tick(At(7, 6, 30, 1), true), TaskAction::None); // asked once

    // A search the user started is not the scheduler's to stop.
    TaskScheduler idle({22h, true, 6h + 30min, "1,2,3,4,5,6,7,"});
    EXPECT_EQ(idle.Tick(At(7, 6, 30, 0), true), TaskAction::None);

    // Without the stop switched on, the search runs on.
    TaskScheduler noStop({22h, false, 6h + 30min, "1,2,3,4,5,6,7,"});
    ASSERT_EQ(noStop.Tick(At(6, 22, 0), false), TaskAction::Start);
    EXPECT_EQ(noStop.Tick(At(7, 6, 30, 0), true), TaskAction::None);
}

TEST(TaskSchedulerTest, EqualStartAndStopTimesMeanAWholeDay) {
    TaskScheduler scheduler({5h, true, 5h, "1,2,3,4,5,6,7,"});
    ASSERT_EQ(scheduler.Tick(At(6, 5, 0, 0), false), TaskAction::Start);
    // The clock still shows the stop time throughout the starting minute, so a plain comparison
    // would end the search one second after it began. The stop has to wait for 5:00 on the next
    // day.
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 1), true), TaskAction::None);
    EXPECT_EQ(scheduler.Tick(At(6, 5, 0, 59), true), TaskAction::None);
    EXPECT_EQ(scheduler.Tick(At(7, 5, 0, 0), true), TaskAction::Stop);
}

TEST(TaskSchedulerTest, AnEndedScheduledSearchIsNotStoppedLater) {
    TaskScheduler scheduler({5h, true, 7h, "1,2,3,4,5,6,7,"});
    ASSERT_EQ(scheduler.Tick(At(6, 5, 0), false), TaskAction::Start);
    // This tick is what tells the scheduler that its search is over. Without a tick that reports
    // no running search, the one at seven would look like its own.
    EXPECT_EQ(scheduler.Tick(At(6, 6, 0), false), TaskAction::None); // it ended by itself
    // The user's own search at seven o'clock runs on.
    EXPECT_EQ(scheduler.Tick(At(6, 7, 0), true), TaskAction::None);
}

} // namespace
} // namespace corvane::shell
