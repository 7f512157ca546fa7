#pragma once

#include <string>
#include <string_view>

namespace corvane {

bool IsHttpsAddress(std::string_view address);

// The address as it is, when it starts with "http://" or "https://" (any
// letter case); otherwise "http://" + address.
std::string WithWebScheme(std::string_view address);

// The text up to its first CR or LF: outside text put into a request header
// must not add header lines of its own.
std::string HeaderSafe(std::string_view text);

} // namespace corvane
