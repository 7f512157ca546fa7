#include "results/QueryCondition.h"

#include "results/CominfoColumns.h"
#include "results/ResultsError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace corvane::results {
namespace {

constexpr std::array<std::string_view, 10> kQueryColumns = {
    "notefrom", "name", "address", "lxr", "zw", "jyfw", "tel", "fax", "mobile", "email"};

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The pane's column for a name typed in any ASCII case.
std::string_view QueryColumn(std::string_view name) {
    const CominfoColumn* column = FindCominfoColumn(name);
    if (column != nullptr &&
        std::ranges::find(kQueryColumns, column->name) != kQueryColumns.end()) {
        return column->name;
    }
    std::string known;
    for (std::string_view each : kQueryColumns) {
        known += known.empty() ? "" : ", ";
        known += each;
    }
    throw ResultsError("no such query field: " + std::string(name) + " (fields: " + known +
                       ", loaddate)");
}

} // namespace

std::span<const std::string_view> QueryColumns() {
    return kQueryColumns;
}

SqlCondition LoadDayCondition(const DayRange& days) {
    const std::chrono::sys_days after = std::chrono::sys_days(days.last) + std::chrono::days(1);
    SqlCondition condition;
    condition.And("loaddate >= ? AND loaddate < ?",
                  {FormatDay(days.first), FormatDay(std::chrono::year_month_day(after))});
    return condition;
}

SqlCondition BuildQueryCondition(const QueryInputs& inputs) {
    SqlCondition condition;
    if (inputs.loadDays) {
        condition.And(LoadDayCondition(*inputs.loadDays));
    }
    std::vector<std::pair<std::string_view, const QueryTerm*>> terms;
    for (const QueryTerm& term : inputs.terms) {
        terms.emplace_back(QueryColumn(term.column), &term);
    }
    for (std::string_view column : kQueryColumns) {
        for (const auto& [termColumn, term] : terms) {
            if (termColumn == column && !Blank(term->text)) {
                condition.And(std::string(column) + " LIKE ?", {"%" + term->text + "%"});
            }
        }
    }
    return condition;
}

std::string FormatDay(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::optional<std::chrono::year_month_day> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* begin = text.data() + from;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        if (error != std::errc() || end != begin + length) {
            return std::nullopt;
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::chrono::year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

} // namespace corvane::results
