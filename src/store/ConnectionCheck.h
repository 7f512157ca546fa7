#pragma once

#include <chrono>
#include <string>

namespace corvane::store {

// Connects to the shared database once and leaves it again, waiting at most
// `timeout` for the server. Returns why it failed (the server's or libpq's
// words, UTF-8), empty when it connected. Safe on any thread.
std::string CheckDatabaseConnection(const std::string& url, const std::string& password,
                                    std::chrono::seconds timeout);

} // namespace corvane::store
