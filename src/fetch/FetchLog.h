#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Debug lines of the downloads, one form for both download paths.
namespace corvane {

// "fetch: <address>: <what>"
void LogFetch(std::string_view address, std::string_view what);

// What a download over the page-size limit logs.
std::string PageTooLargeText(std::size_t limitBytes);

} // namespace corvane
