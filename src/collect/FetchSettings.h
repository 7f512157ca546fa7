#pragma once

#include "fetch/FetchOptions.h"

#include <filesystem>

namespace corvane::store {
struct Settings;
}

namespace corvane::collect {

// How a program fetches pages under its settings: time-out, proxy, and the
// cookie store of its data folder.
FetchOptions FetchOptionsFrom(const store::Settings& settings,
                              const std::filesystem::path& dataFolder);

} // namespace corvane::collect
