#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace corvane::cli {

// Writes a stored GBK value as one tab-separated UTF-8 cell: tabs, line
// breaks and other control characters become blanks, so every record stays
// one line and nothing reaches the terminal as a command.
void WriteCell(std::ostream& out, std::string_view gbk);

// One engine as `engine list` and the search summary show it: id, name,
// state, companies and pages, tab-separated, texts escaped for the terminal.
void WriteEngineLine(std::ostream& out, std::int64_t id, std::string_view name,
                     std::string_view stateText, std::int64_t resultCount,
                     std::string_view pagesText);

} // namespace corvane::cli
