#pragma once

#include "base/DebugLog.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace corvane::store {

// Appends the debug log of one program run to debug.log in the data folder (UTF-8,
// one time-stamped line each), so errors swallowed by design can be read
// afterwards. The file is owner-only, and a symbolic link under its name is
// not followed. Does nothing when the folder does not exist yet or cannot be
// written.
class DebugLogFile {
public:
    explicit DebugLogFile(const std::filesystem::path& dataFolder);
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

private:
    void Write(std::string_view line);

    std::mutex mutex_;
    int fd_ = -1;
    std::optional<ScopedDebugSink> sink_;
};

} // namespace corvane::store
