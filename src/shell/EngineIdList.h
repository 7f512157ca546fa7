#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated engine id lists (TeskEngineId, the picker's result).
namespace corvane::shell {

// The ids of the list; items that are no whole number are left out.
std::vector<std::int64_t> ParseIdList(std::string_view list);

// The list with `added` after it (a comma between when both have ids).
// An id already there is added again: the list keeps what the user picked.
std::string AppendIdList(std::string_view list, std::string_view added);

// The list without any item equal to the id, still without empty items.
std::string RemoveIdFromList(std::string_view list, std::int64_t id);

} // namespace corvane::shell
