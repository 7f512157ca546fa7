/*
 * Shares engines among several collecting processes through rows of the engineclaim table. Claim
 * creates the row if needed, locks it and writes this worker's name and heartbeat; Release clears
 * the name but keeps the row. Between the two, Renew has to run more often than the time-out, or
 * another worker may take the engine over. Ages are computed inside the database, so differing
 * clocks on the hosts do not matter.
 */
#include "collect/EngineClaims.h"

#include "base/DebugLog.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace corvane::collect {

std::string ThisWorkerName() {
    std::array<char, 256> host{};
    // The last byte is held back so that a host name cut short still ends in a zero.
    if (gethostname(host.data(), host.size() - 1) != 0) {
        host[0] = '\0';
    }
    return std::string(host.data()) + ":" + std::to_string(getpid());
}

namespace {

// A worker of this machine whose process is gone has died; no need to wait
// for its heartbeat to run out.
bool GoneFromThisHost(const std::string& holder) {
    // Process ids mean something only on their own machine, so a holder with another host part is
    // never judged here and must run into the time-out.
    const std::string self = ThisWorkerName();
    const auto colon = holder.rfind(':');
    if (colon == std::string::npos || holder.substr(0, colon) != self.substr(0, self.rfind(':'))) {
        return false;
    }
    const long pid = std::strtol(holder.c_str() + colon + 1, nullptr, 10);
    // Signal 0 sends nothing and only tests for the process. Just ESRCH counts as gone: a process
    // that exists but may not be signalled gives EPERM and stays alive. A reused id also looks
    // alive until the heartbeat expires.
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

EngineClaims::EngineClaims(store::Database& mainDb, std::string worker,
                           std::chrono::seconds timeout)
    : db_(mainDb), worker_(std::move(worker)), timeout_(timeout) {}

bool EngineClaims::Claim(std::int64_t engineId) {
    try {
        store::Transaction transaction(db_);
        // Makes sure there is a row to lock. It starts unheld with heartbeat 0, and an existing
        // claim is left untouched.
        db_.Exec("INSERT INTO engineclaim (engineid, worker, heartbeat) VALUES (?, NULL, 0) "
                 "ON CONFLICT DO NOTHING",
                 {engineId});
        // A row another worker is claiming right now is passed over, not waited for.
        const auto claim =
            db_.QueryOne("SELECT worker, heartbeat, " + db_.NowSecondsSql() +
                             " AS now FROM engineclaim WHERE engineid = ?" + db_.LockRowsSql(),
                         {engineId});
        if (!claim) {
            return false;
        }
        const std::string holder = claim->Text("worker");
        // With a time-out of 60, a heartbeat 60 seconds old still holds and one of 61 has expired.
        const bool expired = claim->Int("now") - claim->Int("heartbeat") > timeout_.count() ||
                             GoneFromThisHost(holder);
        if (!holder.empty() && holder != worker_ && !expired) {
            return false;
        }
        if (!holder.empty() && holder != worker_) {
            DebugLog("engine " + std::to_string(engineId) + " taken over from " + holder +
                     ", silent past the claim time-out");
        }
        db_.Exec("UPDATE engineclaim SET worker = ?, heartbeat = " + db_.NowSecondsSql() +
                     " WHERE engineid = ?",
                 {worker_, engineId});
        transaction.Commit();
        return true;
    } catch (const store::DbBusyError& error) {
        // A busy database means trying again later, so the engine is refused; other store errors
        // below grant it, so that a broken claim table does not stop collecting.
        DebugLog(std::string("engine claim waits: ") + error.what());
        return false;
    } catch (const store::DbError& error) {
        DebugLog(std::string("engine claims unusable, searching unclaimed: ") + error.what());
        return true;
    }
}

void EngineClaims::Renew() {
    db_.ExecLogged("UPDATE engineclaim SET heartbeat = " + db_.NowSecondsSql() +
                       " WHERE worker = ?",
                   {worker_});
}

void EngineClaims::Release(std::int64_t engineId) {
    // The worker condition keeps a late release from clearing a claim that someone else has taken
    // over meanwhile.
    db_.ExecLogged("UPDATE engineclaim SET worker = NULL WHERE engineid = ? AND worker = ?",
                   {engineId, worker_});
}

std::map<std::int64_t, std::string> EngineClaims::HeldByOthers() {
    std::map<std::int64_t, std::string> held;
    try {
        // Released rows drop out by themselves, because comparing a NULL worker with <> is not
        // true in SQL. The heartbeat limit is the exact counterpart of the expiry test in Claim.
        const auto rows = db_.Query("SELECT engineid, worker FROM engineclaim WHERE worker <> ? "
                                    "AND heartbeat >= " +
                                        db_.NowSecondsSql() + " - ?",
                                    {worker_, std::int64_t{timeout_.count()}});
        for (const store::Row& row : rows) {
            if (const std::string holder = row.Text("worker"); !GoneFromThisHost(holder)) {
                held.emplace(row.Int("engineid"), holder);
            }
        }
    } catch (const store::DbError& error) {
        DebugLog(std::string("engine claims unreadable: ") + error.what());
    }
    return held;
}

} // namespace corvane::collect
