#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvane::test {

// corvane-cli of this build running as a child process, its stdout and
// stderr going to stdout.txt and stderr.txt in outputDir. Killed when the
// object goes away while it still runs.
class CliProcess {
public:
    CliProcess(const std::filesystem::path& outputDir, std::vector<std::string> args);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // Exit code, or -1 when it did not exit normally.
    int Wait();
    // The exit code (-1: not normally) once it has ended; nothing while it runs.
    std::optional<int> Ended();

private:
    pid_t pid_ = -1;
};

} // namespace corvane::test
