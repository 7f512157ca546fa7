/*
 * Starts corvane-cli with posix_spawn and keeps its pid in pid_, which stays above zero until the
 * child has been reaped. Wait and Ended both reap it and set pid_ back to -1, so the exit code can
 * be collected once, by whichever gets it first, and the destructor then has nothing left to kill.
 */
#include "support/CliProcess.h"

#include "support/TestPaths.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace corvane::test {

CliProcess::CliProcess(const std::filesystem::path& outputDir, std::vector<std::string> args) {
    args.insert(args.begin(), (BinDir() / "corvane-cli").string());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers hold only while args stays unchanged, so the program path is inserted
        // before this loop.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (outputDir / "stdout.txt").string();
    const std::string err = (outputDir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
    }
}

CliProcess::~CliProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

void CliProcess::Signal(int signal) const {
    kill(pid_, signal);
}

int CliProcess::Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> CliProcess::Ended() {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs.
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) {
        return std::nullopt;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace corvane::test
