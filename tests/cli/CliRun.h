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

// Runs the whole program with these words after "corvane-cli" and this text
// as standard input, capturing its streams.
inline CliRun RunCommandLineWithInput(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), "corvane-cli");
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCli(args, in, out, err);
    return {exitCode, out.str(), err.str()};
}

// The same with nothing on standard input.
inline CliRun RunCommandLine(std::vector<std::string> args) {
    return RunCommandLineWithInput(std::move(args), "");
}

} // namespace corvane::cli::test
