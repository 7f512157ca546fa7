#pragma once

#include "results/SqlCondition.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The query pane "数据查询": "contains" conditions on text fields and a range
// of collection days.
namespace corvane::results {

// One ticked field of the pane: the cominfo column and the input as typed (GBK).
struct QueryTerm {
    std::string column;
    std::string text;
};

// Both days count whole: a range from 1 June to 1 June lists everything
// collected on 1 June.
struct DayRange {
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
};

struct QueryInputs {
    std::vector<QueryTerm> terms;
    std::optional<DayRange> loadDays;
};

// The columns the pane can search, in the order their conditions are joined.
std::span<const std::string_view> QueryColumns();

// The condition of the pane. A term whose input is blank after trimming adds
// nothing; its text otherwise is searched as typed (blanks kept), bound as a
// value. Throws ResultsError for a column the pane does not offer.
SqlCondition BuildQueryCondition(const QueryInputs& inputs);

// Collection time within the days, as stored ("YYYY-MM-DD HH:MM").
SqlCondition LoadDayCondition(const DayRange& days);

// "YYYY-MM-DD".
std::string FormatDay(std::chrono::year_month_day day);
// A day written "YYYY-MM-DD"; nullopt for anything else or an impossible date.
std::optional<std::chrono::year_month_day> ParseDay(std::string_view text);
// Today on the local clock.
std::chrono::year_month_day LocalToday();

} // namespace corvane::results
