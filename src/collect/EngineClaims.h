#pragma once

#include "store/Database.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

// Which worker searches which engine when several programs collect into one
// database. A claim is a row of engineclaim: the engine, the worker holding
// it and its heartbeat by the database's clock. A worker whose heartbeat is
// older than the time-out has died, and its engines go to whoever asks next.
namespace corvane::collect {

// "host:pid", the name of this process as a worker.
std::string ThisWorkerName();

class EngineClaims {
public:
    EngineClaims(store::Database& mainDb, std::string worker, std::chrono::seconds timeout);

    // True when this worker now holds the engine: nobody held it, this worker
    // did, its holder's heartbeat is past the time-out, or its holder was a
    // process of this machine that is gone. False when another
    // live worker holds it or is claiming it this moment. A claim table that
    // cannot be used (logged) lets the engine be searched.
    bool Claim(std::int64_t engineId);
    // Heartbeat of every claim this worker holds.
    void Renew();
    void Release(std::int64_t engineId);
    // Engine id → worker of every engine another live worker holds now (one
    // query); empty when the claim table cannot be read (logged).
    std::map<std::int64_t, std::string> HeldByOthers();

    const std::string& Worker() const { return worker_; }

private:
    store::Database& db_;
    std::string worker_;
    std::chrono::seconds timeout_;
};

} // namespace corvane::collect
