#include "store/DebugLogFile.h"

#include "base/PrivateFile.h"
#include "templates/GbkCodec.h"

#include <ctime>
#include <system_error>

#include <unistd.h>

namespace corvane::store {
namespace {

// A long-running user's log is kept to about this size: the older half moves
// to debug.log.1 when a command starts.
constexpr std::uintmax_t kRotateBytes = 8 * 1024 * 1024;

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void RotateWhenLarge(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) > kRotateBytes && !error) {
        std::filesystem::path old = file;
        old += ".1";
        std::filesystem::rename(file, old, error);
    }
}

} // namespace

DebugLogFile::DebugLogFile(const std::filesystem::path& dataFolder) {
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) {
        return;
    }
    const std::filesystem::path file = dataFolder / "debug.log";
    RotateWhenLarge(file);
    fd_ = OpenPrivateAppend(file);
    if (fd_ >= 0) {
        sink_.emplace([this](std::string_view line) { Write(line); });
    }
}

DebugLogFile::~DebugLogFile() {
    sink_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void DebugLogFile::Write(std::string_view line) {
    const std::string text = TimeStamp() + ' ' + GbkToUtf8(line) + '\n';
    std::lock_guard lock(mutex_);
    // One write per line: appends from several threads never interleave. A
    // failed write has nowhere left to be reported.
    [[maybe_unused]] const ssize_t written = ::write(fd_, text.data(), text.size());
}

} // namespace corvane::store
