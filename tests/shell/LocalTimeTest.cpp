/*
 * Checks that date texts turn into local times and back, and that a text which is not fully a
 * valid date gives no value.
 */
#include "shell/LocalTime.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

TEST(LocalTimeTest, ParsesTheDateFormsOfFilesAndPages) {
    // Days are checked against the month, so 30 February is refused and not moved into March.
    // Blanks around the text are fine, but a stray character after the time is not.
    const std::pair<const char*, std::optional<LocalTime>> cases[] = {
        {"2005-1-1", MakeLocalTime(2005, 1, 1)},
        {"2024-05-01 13:45", MakeLocalTime(2024, 5, 1, 13, 45)},
        {"2024/5/1 13:45:30", MakeLocalTime(2024, 5, 1, 13, 45, 30)},
        {" 2024-05-01T08:00 ", MakeLocalTime(2024, 5, 1, 8, 0)},
        {"2024-02-30", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-05-01 25:00", std::nullopt},
        {"2024-05-01 12:00x", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseLocalTime(text), expected) << text;
    }
}

TEST(LocalTimeTest, WeekdayMinuteAndFormat) {
    // 6 May 2024 is a Monday. Its 59 seconds are cut and not rounded: the minute stays 307 of the
    // day, and the formatted text reads back with zero seconds.
    const LocalTime monday = MakeLocalTime(2024, 5, 6, 5, 7, 59);
    EXPECT_EQ(IsoWeekday(monday), 1);
    EXPECT_EQ(IsoWeekday(MakeLocalTime(2024, 5, 12)), 7);
    EXPECT_EQ(MinuteOfDay(monday), 5 * 60 + 7);
    EXPECT_EQ(FormatLocalMinute(monday), "2024-05-06 05:07");
    EXPECT_EQ(ParseLocalTime(FormatLocalMinute(monday)), MakeLocalTime(2024, 5, 6, 5, 7));
}

} // namespace
} // namespace corvane::shell
