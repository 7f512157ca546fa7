#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Wall-clock date and time as the user's clock shows it, for the rules that
// speak of times of day, weekdays and dates in files.
namespace corvane::shell {

using LocalTime = std::chrono::local_seconds;

// The current local time of this machine.
LocalTime LocalNow();

// 1 = Monday ... 7 = Sunday.
int IsoWeekday(LocalTime time);

// Minutes since midnight.
int MinuteOfDay(LocalTime time);

LocalTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// "2005-1-1", "2024-05-01 13:45", "2024/5/1 13:45:30" and the like: a date
// with "-" or "/", optionally a blank (or "T") and a time of day. nullopt for
// anything else, an impossible date included.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

// "yyyy-MM-dd HH:mm".
std::string FormatLocalMinute(LocalTime time);

} // namespace corvane::shell
