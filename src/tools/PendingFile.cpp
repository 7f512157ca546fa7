/*
 * Claims a unique empty file beside the target, lets a writer fill it by path, and renames it over
 * the target on Commit. Staying in the same folder makes this a plain rename, not a copy.
 */
#include "tools/PendingFile.h"

#include "base/DebugLog.h"
#include "tools/ToolsError.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace corvane::tools {
namespace {

std::atomic<unsigned> tempCounter{0};

} // namespace

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
    // 0666 before the umask: the finished file gets the usual permissions.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target_;
        // The process id separates running programs, the counter separates files within one.
        candidate += ".part" + std::to_string(getpid()) + "-" + std::to_string(tempCounter++);
        // O_EXCL fails on an existing name instead of opening it; the loop then tries the next
        // number.
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            temp_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST) {
            throw ToolsError("cannot write " + target_.string() + ": " + std::strerror(errno));
        }
    }
    throw ToolsError("cannot write " + target_.string() + ": no free temporary name");
}

PendingFile::~PendingFile() {
    if (!committed_) {
        std::error_code error;
        std::filesystem::remove(temp_, error);
        if (error) {
            DebugLog("cannot remove " + temp_.string() + ": " + error.message());
        }
    }
}

void PendingFile::Commit() {
    std::error_code error;
    std::filesystem::rename(temp_, target_, error);
    if (error) {
        throw ToolsError("cannot write " + target_.string() + ": " + error.message());
    }
    // Set only after the rename, so a failed one still lets the destructor remove the temporary
    // file.
    committed_ = true;
}

} // namespace corvane::tools
