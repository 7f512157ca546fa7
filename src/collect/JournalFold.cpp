/*
 * Moves the rows of left-over result journals into the company database and deletes each journal
 * once its rows are stored. Each file is locked, read whole, decoded, inserted and removed in that
 * order, so a failure at any step before the removal leaves the file for a later fold. The first
 * failed insert stops further inserts, and the remaining journals are then read just to count
 * their waiting rows. The engines' result counts are summed over all journals and written to the
 * main database at the end.
 */
#include "collect/JournalFold.h"

#include "base/DebugLog.h"
#include "collect/JournalFormat.h"
#include "collect/ResultJournal.h"
#include "collect/ResultSaver.h"
#include "store/Database.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace corvane::collect {
namespace {

// An open journal file whose lock this process holds; closing releases it.
class LockedFile {
public:
    static std::optional<LockedFile> Take(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        // LOCK_NB makes a held lock fail at once, so the fold passes over that journal and does
        // not wait for its run to end.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // a live run holds it
            return std::nullopt;
        }
        return LockedFile(fd);
    }
    // The source is left with -1, so its destructor does not close the descriptor and drop the
    // lock the new object now holds.
    LockedFile(LockedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    LockedFile& operator=(LockedFile&&) = delete;
    ~LockedFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // Reads from the descriptor's current position to the end, so a second call on the same object
    // would return an empty string.
    std::string ReadAll() const {
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // A signal interrupted the read before any byte arrived; the same read is tried again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                throw std::system_error(errno, std::generic_category(), "cannot read a journal");
            }
            if (got == 0) {
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    explicit LockedFile(int fd) : fd_(fd) {}
    int fd_;
};

void AddResultCounts(store::Database& mainDb, const std::map<int, int>& added) {
    if (added.empty()) {
        return;
    }
    // The company rows are already stored at this point, so a failure here is logged and the
    // caller still gets its outcome.
    try {
        store::Transaction transaction(mainDb);
        for (const auto& [engineId, count] : added) {
            // Adds to the stored count and does not replace it: 40 stored and 5 added give 45. An
            // id without an engine row changes nothing.
            mainDb.Exec("UPDATE engine SET resultcount = resultcount + ? WHERE id = ?",
                        {std::int64_t{count}, std::int64_t{engineId}});
        }
        transaction.Commit();
    } catch (const std::exception& error) {
        DebugLog(std::string("result counts of folded rows not saved: ") + error.what());
    }
}

void RemoveFile(const std::filesystem::path& file) {
    // A file that is already gone counts as removed.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        DebugLog("journal " + file.string() +
                 " not removed: " + std::generic_category().message(errno));
    }
}

// A file a run is still creating is young; an old one was left by a crash
// between creating and naming its journal, and holds no row.
bool StaleTemporary(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const auto written = entry.last_write_time(error);
    // A file whose time cannot be read is not taken for stale, nor is one dated in the future, as
    // its age comes out negative.
    return !error && entry.path().extension() == ".tmp" &&
           std::filesystem::file_time_type::clock::now() - written > std::chrono::minutes(1);
}

std::vector<std::filesystem::path> JournalFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder sets the error and gives an end iterator, so the list stays empty and
    // nothing is folded.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == kJournalSuffix || StaleTemporary(entry)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is arbitrary; sorting by path makes the fold order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

FoldOutcome FoldResultJournals(const std::filesystem::path& dataFolder, store::Database& cominfoDb,
                               store::Database& mainDb) {
    FoldOutcome outcome;
    for (const std::filesystem::path& file : JournalFiles(dataFolder / kJournalFolder)) {
        // Lives to the end of this turn of the loop, so the lock is still held while the rows are
        // inserted and the file is removed.
        const auto locked = LockedFile::Take(file);
        if (!locked) {
            continue;
        }
        JournalContents contents;
        try {
            contents = DecodeJournal(locked->ReadAll());
        } catch (const std::exception& error) {
            DebugLog("journal " + file.string() + " not read: " + error.what());
            continue;
        }
        // A stale temporary file without a valid header passes this test on purpose: it has no
        // rows, so it skips the insert and is removed below.
        if (!contents.headerValid && file.extension() == kJournalSuffix) {
            DebugLog("journal " + file.string() + " is not a journal; left alone");
            continue;
        }
        if (contents.cutOff) {
            DebugLog("journal " + file.string() + ": read up to its last whole record");
        }
        // With journals of 10, 4 and 6 rows and a failure at the second, the outcome is 1 file, 10
        // rows and 10 waiting.
        if (!outcome.problem.empty()) {
            outcome.waiting += contents.rows.size();
            continue;
        }
        try {
            if (!contents.rows.empty()) {
                const InsertOutcome inserted = InsertResultRows(cominfoDb, contents.rows);
                outcome.rows += contents.rows.size();
                outcome.added += inserted.inserted;
                // One engine can have rows in several journals: 3 from one and 2 from the next
                // make 5.
                for (const auto& [engineId, count] : inserted.insertedByEngine) {
                    outcome.addedByEngine[engineId] += count;
                }
            }
        } catch (const std::exception& error) {
            // Most likely the database is locked: the later journals wait too.
            outcome.problem = error.what();
            outcome.waiting += contents.rows.size();
            DebugLog("journal " + file.string() + " not folded: " + error.what());
            continue;
        }
        // Reached only after the insert returned without an exception, or when there was no row to
        // insert.
        RemoveFile(file);
        ++outcome.files;
    }
    AddResultCounts(mainDb, outcome.addedByEngine);
    return outcome;
}

} // namespace corvane::collect
