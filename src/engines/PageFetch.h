#pragma once

#include <functional>
#include <string>

namespace corvane::engines {

// How the authoring tools download: address in, page bytes out ("" on
// failure). The host wires these to the fetch layer; tests to pages in memory.
struct PageFetch {
    std::function<std::string(const std::string& address)> plain;
    std::function<std::string(const std::string& address)> withReferer;
};

} // namespace corvane::engines
