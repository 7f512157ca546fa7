/*
 * Produces the current local time as a day number and formats such numbers as text. The whole part
 * counts days from 1899-12-30 and the fraction is the time of day. Calendar conversion works with
 * days from 1970-01-01, so kEpochOffsetDays is subtracted when a value is made and added when one
 * is formatted.
 */
#include "expr/ExprDateTime.h"

#include "expr/ExprParser.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace corvane {
namespace {

// Day number of 1899-12-30 counted from 1970-01-01.
constexpr long long kEpochOffsetDays = -25569;
// 0001-01-01 and 9999-12-31 in the day count of date-time values.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the end. 2000-01-01 is handled as
    // month 10 of 1999 and gives 10957.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too, so yearOfEra stays within 0 to 399.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    long long year;
    unsigned month;
    unsigned day;
};

// Inverse of DaysFromCivil: 10957 gives 2000-01-01 again.
CivilDate CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The correction terms take out the leap days, so that dividing by 365 cannot slip into the
    // next year.
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

double CurrentDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two belong together.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long days =
        DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) -
        kEpochOffsetDays;
    const double secondsOfDay =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + millis / 1000.0;
    return static_cast<double>(days) + secondsOfDay / 86400.0;
}

std::string FormatDateTime(double days) {
    // Written as a negated range so that NaN is refused too. The bound kLastDay + 1 admits times
    // during the last day.
    if (!(days >= kFirstDay && days < kLastDay + 1)) {
        throw ExprError("date-time value out of range");
    }
    // floor keeps the time of day positive before 1899-12-30: -0.25 becomes day -1 and 18:00:00.
    auto whole = static_cast<long long>(std::floor(days));
    auto secondsOfDay = std::llround((days - static_cast<double>(whole)) * 86400.0);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, shown as 00:00:00 of day 2
    // rather than 24:00:00.
    if (secondsOfDay >= 86400) {
        ++whole;
        secondsOfDay -= 86400;
    }
    const CivilDate date = CivilFromDays(whole + kEpochOffsetDays);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", date.year,
                  date.month, date.day, secondsOfDay / 3600, secondsOfDay / 60 % 60,
                  secondsOfDay % 60);
    return buffer;
}

} // namespace corvane
