/*
 * Builds a throwaway PostgreSQL cluster in a temporary folder and hands out databases on it.
 * Shared constructs the one server on first use: the constructor finds the binaries, gives the
 * folder to the right user, runs initdb and then starts the server. NewDatabase then creates
 * numbered databases through libpq, reaching the server by the URLs that Url builds. Server
 * programs go through RunServerTool, which switches user when running as root and turns a failure
 * into an exception carrying the tool's log.
 */
#include "support/PgServer.h"

#include <libpq-fe.h>

#include <algorithm>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

// The newest installed server: /usr/lib/postgresql/<version>/bin.
fs::path ServerBinDir() {
    std::vector<std::pair<int, fs::path>> found;
    std::error_code error;
    // With the error_code overload a missing folder simply yields no entries, which leads to the
    // clearer exception below.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) {
            found.emplace_back(std::atoi(entry.path().filename().c_str()), bin);
        }
    }
    if (found.empty()) {
        throw std::runtime_error("no PostgreSQL server in /usr/lib/postgresql/*/bin "
                                 "(scripts/install-deps.sh installs it)");
    }
    // Pairs compare by version number first, so 16 beats 9, where comparing the folder names as
    // text would pick 9.
    return std::max_element(found.begin(), found.end())->second;
}

bool IsRoot() {
    return geteuid() == 0;
}

// Runs the program to its end and returns its exit code, or -1 when it could not start or was
// ended by a signal.
int Spawn(std::vector<std::string> args, const fs::path& log) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string logName = log.string();
    posix_spawn_file_actions_addopen(&actions, 1, logName.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Must follow the open: descriptor 2 copies whatever 1 refers to at that moment, so the other
    // order would send errors to the caller's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Sql(const std::string& url, const std::string& statement) {
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* result = PQexec(conn, statement.c_str());
    // Accepts only statements that return no rows; a SELECT would be reported as a failure. A
    // failed connection also ends up here as not ok.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied before PQfinish, which frees the connection's message buffer.
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok) {
        throw std::runtime_error(statement + ": " + message);
    }
}

} // namespace

PgServer& PgServer::Shared() {
    // If the constructor throws, the static stays uninitialized and the next call tries again.
    static PgServer server;
    return server;
}

PgServer::PgServer() : binDir_(ServerBinDir()), data_(dir_ / "data") {
    if (IsRoot()) {
        // The server refuses to run as root; the folder becomes postgres's.
        const passwd* user = getpwnam("postgres");
        if (user == nullptr || chown(dir_.Path().c_str(), user->pw_uid, user->pw_gid) != 0) {
            throw std::runtime_error("cannot hand " + dir_.Path().string() + " to user postgres");
        }
    }
    // The trust method is what lets Url get by without a password.
    RunServerTool("initdb", {"-D", data_.string(), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                             "--locale=C", "--no-sync"});
    // No TCP listener at all; fsync off: the cluster lives as long as the test.
    RunServerTool("pg_ctl", {"-D", data_.string(), "-l", (dir_ / "server.log").string(), "-w", "-o",
                             "-k " + dir_.Path().string() + " -h '' -F", "start"});
}

PgServer::~PgServer() {
    try {
        // Fast mode disconnects clients instead of waiting for them, and -w holds until the server
        // is down, before dir_ is removed.
        RunServerTool("pg_ctl", {"-D", data_.string(), "-m", "fast", "-w", "stop"});
    } catch (const std::exception&) {
        // The folder goes anyway; a server left running loses its socket with it.
    }
}

void PgServer::RunServerTool(const std::string& tool, const std::vector<std::string>& args) const {
    std::vector<std::string> command;
    if (IsRoot()) {
        // As root the command becomes: runuser -u postgres -- <bin>/initdb -D ..., with each
        // argument still a separate word.
        command = {"runuser", "-u", "postgres", "--"};
    }
    command.push_back((binDir_ / tool).string());
    command.insert(command.end(), args.begin(), args.end());
    const fs::path log = dir_ / (tool + ".log");
    if (Spawn(command, log) != 0) {
        std::string output;
        try {
            output = ReadFileBytes(log);
        } catch (const std::exception&) {
        }
        throw std::runtime_error(tool + " failed: " + output);
    }
}

std::string PgServer::Url(std::string_view database) const {
    return "postgresql:///" + std::string(database) + "?host=" + dir_.Path().string() +
           "&user=postgres";
}

std::string PgServer::NewDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    // CREATE DATABASE needs a connection to an existing database, hence the postgres one that
    // initdb makes. The first call creates t1, the second t2.
    Sql(Url("postgres"), "CREATE DATABASE " + name);
    return Url(name);
}

} // namespace corvane::test
