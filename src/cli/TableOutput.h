#pragma once

#include <ostream>
#include <string_view>

namespace corvane::cli {

// Writes a stored GBK value as one tab-separated UTF-8 cell: tabs, line
// breaks and other control characters become blanks, so every record stays
// one line and nothing reaches the terminal as a command.
void WriteCell(std::ostream& out, std::string_view gbk);

} // namespace corvane::cli
