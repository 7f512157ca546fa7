#pragma once

#include "collect/ResultRow.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>

// The result journal of one run: every collected row is appended to a file
// of its own in the data folder's "journal" folder as soon as it is
// collected, so a killed process loses none; the file reaches the disk at
// least every half second and before any progress is saved. It holds exactly
// the rows not yet in cominfo.jdb: a save that stored them clears it. The
// file stays locked (flock) while the run lives, so the fold of another
// program start never takes the rows of a run that is still going.
namespace corvane::collect {

inline constexpr std::string_view kJournalFolder = "journal";
inline constexpr std::string_view kJournalSuffix = ".jnl";

class ResultJournal {
public:
    // Creates a new, locked journal file. Throws std::system_error when the
    // folder or the file cannot be made.
    static std::unique_ptr<ResultJournal> Create(const std::filesystem::path& dataFolder);
    // Closes the file and keeps it for the next fold (unless removed).
    ~ResultJournal();
    ResultJournal(const ResultJournal&) = delete;
    ResultJournal& operator=(const ResultJournal&) = delete;

    // Appends rows in one write (the thread that saves rows). false when they
    // could not be written; the file is then left as it was before them.
    bool Append(std::span<const ResultRow> rows);
    // Forces what was appended onto the disk; false when that failed. Safe
    // from another thread while rows are appended.
    bool Sync();
    // Sync when something was appended and the last sync is half a second old.
    void SyncIfDue();
    // Every row is stored elsewhere now: back to an empty journal.
    bool Clear();
    // Deletes the file (nothing in it is needed any more) and closes it.
    void Remove();

    const std::filesystem::path& File() const { return file_; }
    std::size_t Rows() const { return rows_; }

private:
    ResultJournal(std::filesystem::path file, int fd);
    void Close() noexcept;
    bool SyncLocked();

    std::filesystem::path file_;
    int fd_ = -1;
    std::size_t size_ = 0; // bytes of whole records (and the header)
    std::size_t rows_ = 0;
    std::atomic<bool> dirty_{false};
    std::mutex syncMutex_; // a sync never runs on a closed descriptor
    std::chrono::steady_clock::time_point lastSync_;
};

} // namespace corvane::collect
