/*
 * Reads engines from the database for the picker and turns the ticked rows back into an id list.
 * Both queries share the columns, the order and the row conversion in Rows, so they list engines
 * alike.
 */
#include "shell/EnginePicker.h"

#include "shell/EngineIdList.h"
#include "store/Database.h"

#include <cstdio>

namespace corvane::shell {
namespace {

constexpr std::string_view kColumns = "select id, name, pagecount, resultcount from engine";
constexpr std::string_view kOrder = " order by bz, dq, hy, id";

std::vector<PickerEngine> Rows(store::Database& main, const std::string& sql,
                               const store::SqlParams& params) {
    std::vector<PickerEngine> rows;
    for (const store::Row& row : main.Query(sql, params)) {
        rows.push_back(
            {row.Int("id"), row.Text("name"), row.Int("resultcount"), row.Int("pagecount")});
    }
    return rows;
}

} // namespace

std::vector<PickerEngine> PickerEngines(store::Database& main) {
    return Rows(main, std::string(kColumns) + std::string(kOrder), {});
}

std::vector<PickerEngine> EnginesInIdList(store::Database& main, const std::string& idList) {
    const std::vector<std::int64_t> ids = ParseIdList(idList);
    // Stops before an empty "in ()" is built.
    if (ids.empty()) {
        return {};
    }
    std::string marks;
    store::SqlParams params;
    for (const std::int64_t id : ids) {
        // Marks and parameters grow together, so ids 4 and 9 give "?, ?" with two values. An id
        // listed twice still yields one row, and rows come in kOrder, not in list order.
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(id);
    }
    return Rows(main, std::string(kColumns) + " where id in (" + marks + ")" + std::string(kOrder),
                params);
}

std::string PickerRowNumber(std::size_t row) {
    char text[24];
    // Pads to three places, so 7 gives two blanks and "7"; longer numbers are not cut.
    std::snprintf(text, sizeof text, "%3zu", row);
    return text;
}

std::string JoinTickedIds(const std::vector<PickerEngine>& rows, const std::vector<bool>& ticked) {
    std::string ids;
    // Stops at the shorter of the two, so rows without a tick entry count as unticked.
    for (std::size_t i = 0; i < rows.size() && i < ticked.size(); ++i) {
        if (ticked[i]) {
            ids += (ids.empty() ? "" : ",") + std::to_string(rows[i].id);
        }
    }
    return ids;
}

} // namespace corvane::shell
