#pragma once

#include "cli/CliCommand.h"

#include <sstream>
#include <string>
#include <vector>

namespace corvane::cli::test {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the whole program with these words after "corvane-cli", capturing its streams.
inline CliRun RunCommandLine(std::vector<std::string> args) {
    args.insert(args.begin(), "corvane-cli");
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCli(args, out, err);
    return {exitCode, out.str(), err.str()};
}

} // namespace corvane::cli::test
