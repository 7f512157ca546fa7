#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

// The PostgreSQL server of one test program: its own cluster made with
// initdb in a temporary folder, listening on a Unix socket there and on no
// TCP port, started on first use and stopped when the program ends. As root
// the server runs as the postgres user. Throws when no server binaries are
// installed (/usr/lib/postgresql/*/bin).
class PgServer {
public:
    static PgServer& Shared();

    // A new empty database on the server; its connection URL.
    std::string NewDatabase();
    // The URL of a database of the server.
    std::string Url(std::string_view database) const;

    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

private:
    PgServer();
    ~PgServer();
    // Runs a server program as the server's user; throws with its output when it fails.
    void RunServerTool(const std::string& tool, const std::vector<std::string>& args) const;

    TempDir dir_;
    std::filesystem::path binDir_;
    std::filesystem::path data_;
    int databases_ = 0;
};

} // namespace corvane::test
