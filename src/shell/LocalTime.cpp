/*
 * Converts between text, calendar fields and a count of local seconds that carries no time zone.
 * LocalNow and MakeLocalTime build such values, and ParseLocalTime reads them from text by moving
 * one position through its small helpers. The other functions split a value at midnight to get the
 * weekday, the minute or the printed form.
 */
#include "shell/LocalTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace corvane::shell {
namespace {

using namespace std::chrono;

// Reads digits at pos; nullopt when there are none.
std::optional<int> Number(std::string_view text, std::size_t& pos) {
    int value = 0;
    // from_chars skips no leading blanks and reports a number too large for int as an error, so
    // both give nullopt and leave pos where it was.
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + pos) {
        return std::nullopt;
    }
    pos = static_cast<std::size_t>(end - text.data());
    return value;
}

bool Skip(std::string_view text, std::size_t& pos, std::string_view separators) {
    if (pos < text.size() && separators.find(text[pos]) != std::string_view::npos) {
        ++pos;
        return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

LocalTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0.
    return MakeLocalTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                         parts.tm_min, parts.tm_sec);
}

int IsoWeekday(LocalTime time) {
    return static_cast<int>(weekday(floor<days>(time)).iso_encoding());
}

int MinuteOfDay(LocalTime time) {
    // Seconds are cut off: 13:45:59 gives 13 * 60 + 45 = 825.
    return static_cast<int>(duration_cast<minutes>(time - floor<days>(time)).count());
}

// The time parts are added to midnight, so hour 24 gives 00:00 of the next day. The date is not
// checked here; callers must pass one that exists.
LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    const year_month_day date{std::chrono::year(year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    return local_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    text = Trimmed(text);
    std::size_t pos = 0;
    const auto year = Number(text, pos);
    if (!year || !Skip(text, pos, "-/")) {
        return std::nullopt;
    }
    const auto month = Number(text, pos);
    if (!month || !Skip(text, pos, "-/")) {
        return std::nullopt;
    }
    const auto day = Number(text, pos);
    // The ranges are tested before the conversion to unsigned, because month and day hold only
    // small values and a negative or large number would not survive it.
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year(*year),
                              std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // Catches days the month lacks, such as 2023-02-29, which passes the range test above.
    if (!date.ok()) {
        return std::nullopt;
    }
    // Parts that are not given stay 0, so a date alone means midnight.
    int clock[3] = {0, 0, 0};
    if (pos < text.size()) {
        if (!Skip(text, pos, " T")) {
            return std::nullopt;
        }
        while (Skip(text, pos, " ")) {
        }
        for (int part = 0; part < 3; ++part) {
            const auto value = Number(text, pos);
            if (!value) {
                return std::nullopt;
            }
            clock[part] = *value;
            // A missing colon ends the time: "13:45" leaves {13, 45, 0}, while "13:45:" goes on to
            // look for a third number and fails.
            if (!Skip(text, pos, ":")) {
                break;
            }
        }
        if (pos != text.size() || clock[0] > 23 || clock[1] > 59 || clock[2] > 59) {
            return std::nullopt;
        }
    }
    return local_days(date) + hours(clock[0]) + minutes(clock[1]) + seconds(clock[2]);
}

std::string FormatLocalMinute(LocalTime time) {
    // floor rounds towards the earlier day, so the clock part is not negative for dates before
    // 1970 either.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()),
                  static_cast<long>(clock.minutes().count()));
    return text;
}

} // namespace corvane::shell
