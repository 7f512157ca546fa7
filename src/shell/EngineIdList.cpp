/*
 * Reads and edits comma-separated id lists kept as text. The public functions share ForEachItem,
 * which cuts and trims the items, so they agree on blanks and empty items. Lists are rebuilt item
 * by item, which also tidies them: "1, 2,,3" comes out as "1,2,3".
 */
#include "shell/EngineIdList.h"

#include <charconv>

namespace corvane::shell {
namespace {

// Calls visit(item) for every comma-separated item, trimmed of blanks.
template <typename Visit> void ForEachItem(std::string_view list, Visit visit) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        if (!item.empty()) {
            visit(item);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
}

// True only when the whole item is a number that fits. For "12a" it returns false although id has
// become 12, so callers must look at the result first.
bool ParseId(std::string_view item, std::int64_t& id) {
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
    return error == std::errc() && end == item.data() + item.size();
}

} // namespace

std::vector<std::int64_t> ParseIdList(std::string_view list) {
    std::vector<std::int64_t> ids;
    ForEachItem(list, [&](std::string_view item) {
        std::int64_t id = 0;
        if (ParseId(item, id)) {
            ids.push_back(id);
        }
    });
    return ids;
}

std::string AppendIdList(std::string_view list, std::string_view added) {
    std::string joined;
    for (const std::string_view part : {list, added}) {
        ForEachItem(part, [&](std::string_view item) {
            // Items are copied as text without being parsed, so one that is no number stays in the
            // list.
            joined += (joined.empty() ? "" : ",") + std::string(item);
        });
    }
    return joined;
}

std::string RemoveIdFromList(std::string_view list, std::int64_t id) {
    std::string kept;
    ForEachItem(list, [&](std::string_view item) {
        std::int64_t itemId = 0;
        // Numbers are compared, not text, so "07" goes when 7 is removed. An item that is no
        // number is kept: removing 1 from "1,x,2,1" leaves "x,2".
        if (!ParseId(item, itemId) || itemId != id) {
            kept += (kept.empty() ? "" : ",") + std::string(item);
        }
    });
    return kept;
}

} // namespace corvane::shell
