#pragma once

#include <string>
#include <string_view>

// Text from outside (engine names, pages, templates) on its way to the
// terminal: control characters could move the cursor, recolour or retitle the
// terminal, or hide earlier output, so they are shown escaped ("\x1b").
namespace corvane::cli {

// One field of a line (GBK in, UTF-8 out): every control character escaped,
// tabs and line breaks included, so the field stays inside its column.
std::string TerminalField(std::string_view gbk);

// Text of several lines (GBK in, UTF-8 out): line breaks and tabs kept (a
// CR LF becomes LF), every other control character escaped.
std::string TerminalLines(std::string_view gbk);

} // namespace corvane::cli
