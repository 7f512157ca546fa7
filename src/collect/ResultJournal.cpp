/*
 * Keeps collected rows in a flock-locked file until they are stored elsewhere. Create makes and
 * locks the file, Append adds encoded records, Clear cuts it back to the header, and Remove or the
 * destructor closes it. size_ marks the end of the last whole record, the point to which a failed
 * append is rolled back. Append only sets dirty_; Sync and SyncIfDue bring the data to disk, and
 * syncMutex_ keeps them and Close apart.
 */
#include "collect/ResultJournal.h"

#include "base/DebugLog.h"
#include "collect/JournalFormat.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace corvane::collect {
namespace {

constexpr auto kSyncPeriod = std::chrono::milliseconds(500);

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Repeats write until nothing is left, since one call may take only a part: of 100 bytes with 60
// written, the last 40 go into the next round. An interrupted call is retried. On false, errno
// holds the cause and some bytes may already be in the file.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::unique_ptr<ResultJournal> ResultJournal::Create(const std::filesystem::path& dataFolder) {
    const std::filesystem::path folder = dataFolder / kJournalFolder;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        ThrowErrno("cannot create " + folder.string());
    }
    // Made under a name the fold ignores and renamed once locked, so a fold
    // never sees an unlocked journal of a live run.
    std::string temporary = (folder / "rows-XXXXXX.tmp").string();
    // The 4 is the length of ".tmp", which mkstemps leaves alone while it replaces the six X in
    // place.
    const int fd = ::mkstemps(temporary.data(), 4);
    if (fd < 0) {
        ThrowErrno("cannot create a journal in " + folder.string());
    }
    std::filesystem::path file = temporary;
    file.replace_extension(kJournalSuffix);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, kJournalHeader) ||
        ::rename(temporary.c_str(), file.c_str()) != 0) {
        // close and unlink may overwrite errno, so the first cause is kept and put back for
        // ThrowErrno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        ThrowErrno("cannot start the journal " + file.string());
    }
    return std::unique_ptr<ResultJournal>(new ResultJournal(std::move(file), fd));
}

ResultJournal::ResultJournal(std::filesystem::path file, int fd)
    : file_(std::move(file)), fd_(fd), size_(kJournalHeader.size()),
      lastSync_(std::chrono::steady_clock::now()) {}

ResultJournal::~ResultJournal() {
    Close();
}

void ResultJournal::Close() noexcept {
    std::lock_guard lock(syncMutex_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool ResultJournal::Append(std::span<const ResultRow> rows) {
    if (fd_ < 0) {
        return false;
    }
    std::string records;
    for (const ResultRow& row : rows) {
        records += EncodeJournalRecord(row);
    }
    if (!WriteAll(fd_, records)) {
        const int error = errno;
        // A torn record would hide every later one from the reader.
        if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
            ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) {
            DebugLog("journal " + file_.string() + ": cannot undo a partial record");
        }
        DebugLog("journal " + file_.string() +
                 ": rows not written: " + std::generic_category().message(error));
        return false;
    }
    size_ += records.size();
    rows_ += rows.size();
    dirty_ = true;
    return true;
}

bool ResultJournal::Sync() {
    std::lock_guard lock(syncMutex_);
    return SyncLocked();
}

bool ResultJournal::SyncLocked() {
    // Moved forward by a failed sync too, so SyncIfDue waits a full period before it tries again.
    lastSync_ = std::chrono::steady_clock::now();
    // The flag is cleared before the sync: a row appended while fdatasync runs sets it again and
    // is left for the next one. With nothing dirty, an open file counts as synced.
    if (fd_ < 0 || !dirty_.exchange(false)) {
        return fd_ >= 0;
    }
    if (::fdatasync(fd_) != 0) {
        dirty_ = true;
        DebugLog("journal " + file_.string() +
                 ": not synced: " + std::generic_category().message(errno));
        return false;
    }
    return true;
}

void ResultJournal::SyncIfDue() {
    if (!dirty_) {
        return;
    }
    std::lock_guard lock(syncMutex_);
    if (std::chrono::steady_clock::now() - lastSync_ >= kSyncPeriod) {
        SyncLocked();
    }
}

bool ResultJournal::Clear() {
    if (fd_ < 0) {
        return false;
    }
    const auto header = static_cast<off_t>(kJournalHeader.size());
    // ftruncate does not move the file offset; without the lseek the next append would leave a gap
    // of zero bytes after the header.
    if (::ftruncate(fd_, header) != 0 || ::lseek(fd_, header, SEEK_SET) < 0) {
        DebugLog("journal " + file_.string() +
                 ": not cleared: " + std::generic_category().message(errno));
        return false;
    }
    size_ = kJournalHeader.size();
    rows_ = 0;
    return true;
}

void ResultJournal::Remove() {
    // The name goes before the descriptor is closed, so the lock is held for as long as the file
    // can be found.
    if (fd_ >= 0 && ::unlink(file_.c_str()) != 0) {
        DebugLog("journal " + file_.string() +
                 ": not removed: " + std::generic_category().message(errno));
    }
    Close();
}

} // namespace corvane::collect
