/*
 * Runs a local practice site until the user stops it. RunPracticeSite checks the port, then Serve
 * starts the server, writes engine files that point to its address, prints the commands to import
 * them and waits for a stop signal. The files are written after the start because they need the
 * server's BaseUrl.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/SearchProgress.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeSite.h"
#include "store/DataFolder.h"

#include <chrono>
#include <thread>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "practice-site";

// Repeats --data when the user gave it, so that the printed import commands work on the same data
// folder as this run. The text ends in a space, ready for a file name.
std::string ImportHint(const CliContext& context) {
    std::string hint = "corvane-cli ";
    if (context.dataDir) {
        hint += "--data " + context.dataDir->string() + " ";
    }
    return hint + "engine import ";
}

int Serve(CliContext& context, std::uint16_t port) {
    const StopSignals signals; // before the site starts, so an early Ctrl-C is not lost
    const auto server = practice::StartPracticeSite(port);
    const auto files = practice::WritePracticeEngineFiles(store::ResolveDataFolder(context.dataDir),
                                                          server->BaseUrl());
    const std::string hint = ImportHint(context);
    // std::endl flushes, so the addresses are visible before the wait starts, even through a pipe.
    context.out << "practice site: " << server->BaseUrl() << "\n"
                << "engine file: " << files.category.string() << "\n"
                << "keyword engine file: " << files.keyword.string() << "\n"
                << "import with: " << hint << files.category.string() << " --industry ID\n"
                << "             " << hint << files.keyword.string() << " --keyword\n"
                << "press Ctrl+C to stop" << std::endl;
    // The signal is looked for ten times a second, so a stop request is noticed within about 100
    // ms and the server is shut down in order.
    while (!signals.Requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    server->Stop();
    context.out << "practice site stopped" << std::endl;
    return kExitOk;
}

} // namespace

int RunPracticeSite(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, CliOptionSpec{{"--port"}, {}, {}}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    if (!parsed->Positional().empty()) {
        return UsageError(context, command, "unexpected argument " + parsed->Positional().front());
    }
    long long port = practice::kPracticeSitePort;
    if (const auto value = parsed->Value("--port")) {
        const auto number = ParseInteger(*value);
        // The bounds make the later cast to uint16_t exact; 65536 would otherwise wrap to 0.
        if (!number || *number < 0 || *number > 65535) {
            return UsageError(context, command, "--port takes a number from 0 to 65535");
        }
        port = *number;
    }
    return GuardedRun(context, kCommand,
                      [&] { return Serve(context, static_cast<std::uint16_t>(port)); });
}

} // namespace corvane::cli
