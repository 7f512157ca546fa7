#pragma once

#include "base/DebugLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace corvane::store {

// Appends the debug log of one program run to debug.log in the data folder (UTF-8,
// one time-stamped line each), so errors swallowed by design can be read
// afterwards. Does nothing when the folder does not exist yet.
class DebugLogFile {
public:
    explicit DebugLogFile(const std::filesystem::path& dataFolder);

private:
    void Write(std::string_view line);

    std::mutex mutex_;
    std::ofstream file_;
    std::optional<ScopedDebugSink> sink_;
};

} // namespace corvane::store
