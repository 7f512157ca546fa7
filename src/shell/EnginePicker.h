#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

// The engine rows of the engine picker and of the scheduled search's list.
namespace corvane::shell {

struct PickerEngine {
    std::int64_t id = 0;
    std::string name; // GBK
    std::int64_t resultCount = 0;
    std::int64_t pageCount = 0;
};

// Every engine in the picker's order (keyword flag, region, industry).
std::vector<PickerEngine> PickerEngines(store::Database& main);

// The engines named in the list, each once, in the same order.
std::vector<PickerEngine> EnginesInIdList(store::Database& main, const std::string& idList);

// The running number column: right-aligned in three characters.
std::string PickerRowNumber(std::size_t row);

// Ids of the ticked rows in list order, comma-separated; empty when none.
std::string JoinTickedIds(const std::vector<PickerEngine>& rows, const std::vector<bool>& ticked);

} // namespace corvane::shell
