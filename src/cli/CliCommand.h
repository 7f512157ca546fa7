#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What a command gets: its output streams (UTF-8), the data folder chosen
// with --data, if any, standard input for the few that read it, and the
// shared database chosen with --db, if any.
struct CliContext {
    std::ostream& out;
    std::ostream& err;
    std::optional<std::filesystem::path> dataDir;
    std::istream& in = std::cin;
    std::optional<std::string> databaseUrl = std::nullopt;
};

struct CliCommand {
    std::string_view name;
    std::string_view summary;
    std::string_view usage; // full help text, printed for --help and on usage errors
    int (*run)(CliContext& context, const std::vector<std::string>& args);
};

std::span<const CliCommand> AllCommands();

// Prints "usage: ..." for the command to err and returns kExitUsage.
int UsageError(CliContext& context, const CliCommand& command, std::string_view problem);

// Finds a command by name (nullptr when unknown).
const CliCommand* FindCommand(std::string_view name);

// The whole program: global options, command dispatch, --help.
int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);
// The same with its own standard input.
int RunCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out,
           std::ostream& err);

} // namespace corvane::cli
