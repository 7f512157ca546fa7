/*
 * Creates, replaces and appends to files that only their owner may read and write. The modes are
 * set with fchmod on the open descriptor, because the umask can take bits away from the mode given
 * at creation. Most failures go through Fail, which throws with the path and the system's reason;
 * OpenPrivateAppend and MayWrite report by return value instead.
 */
#include "base/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr mode_t kPrivateFileMode = S_IRUSR | S_IWUSR;

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what, int error) {
    throw std::runtime_error("cannot " + std::string(what) + " " + file.string() + ": " +
                             std::strerror(error));
}

// A write may take only part of the bytes, so the loop drops what was written and goes on with the
// rest. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

// The order matters: the data is flushed with fsync and the file closed before the rename, so the
// name does not point to unwritten data. On an error the temporary file is removed and the old
// file stays.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // It sits in the target's folder because rename cannot cross file systems. For "data/a.ini"
    // the pattern is "data/.a.ini.XXXXXX", and mkostemp fills in the X's in place.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(file, "write", errno);
    }
    // mkostemp's 0600 still passes through the umask; fchmod does not.
    const bool written =
        ::fchmod(fd, kPrivateFileMode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        Fail(file, "write", error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, "replace", error);
    }
}

void CreatePrivateFolder(const std::filesystem::path& folder) {
    if (std::filesystem::is_directory(folder)) {
        return;
    }
    std::filesystem::create_directories(folder);
    // Applies to the last folder only; parents created on the way keep the mode the umask gave
    // them.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

void CreatePrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kPrivateFileMode);
    if (fd < 0) {
        Fail(file, "create", errno);
    }
    const bool ok = ::fchmod(fd, kPrivateFileMode) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) {
        Fail(file, "create", error);
    }
}

int OpenPrivateAppend(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          kPrivateFileMode);
    // The caller owns the descriptor and closes it.
    if (fd >= 0) {
        // A log made before, under a looser umask, becomes private too.
        ::fchmod(fd, kPrivateFileMode);
    }
    return fd;
}

bool MayWrite(const std::filesystem::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace corvane
