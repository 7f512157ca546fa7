/*
 * Copies one whole store into another, where each side is either a data folder or the URL of a
 * shared database. RunDb checks the arguments, opens the source and then the target through
 * OpenSide, and hands both to CopyStore. The two sides come from --from and --to alone; the
 * context's database URL is not consulted. Progress and refusals go to the error stream and the
 * row count to the output stream.
 */
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "store/SharedDatabase.h"
#include "store/StoreChoice.h"
#include "store/StoreCopy.h"

namespace corvane::cli {
namespace {

// One side of a copy: a shared database's URL or a data folder. A folder to
// copy from must hold a store already.
std::unique_ptr<store::DataStore> OpenSide(CliContext& context, const std::string& side,
                                           bool source) {
    store::OpenResult opened;
    // The URL test comes first, so a URL is not examined as a folder path. The data folder is
    // still resolved for a URL, because opening a shared database takes it as well.
    if (store::IsDatabaseUrl(side)) {
        opened = store::OpenSharedDatabase(side, store::ResolveDataFolder(context.dataDir));
    } else if (source && store::InspectDataFolder(side) != store::DataFolderState::Present) {
        context.err << "corvane-cli db copy: " << side << " holds no data folder\n";
        return nullptr;
    } else {
        opened = store::OpenDataFolder(side);
    }
    // Created counts as success too, since a target folder may be new. A source folder was already
    // required to be present above.
    if (opened.status != store::OpenStatus::Opened && opened.status != store::OpenStatus::Created) {
        // A URL is passed through UrlForDisplay before it is printed, while a folder path appears
        // as it was typed.
        context.err << "corvane-cli db copy: cannot open "
                    << (store::IsDatabaseUrl(side) ? store::UrlForDisplay(side) : side) << ": "
                    << opened.detail << "\n";
        return nullptr;
    }
    // The explicit move is needed because store is a member of a local object, which a return
    // statement does not move by itself, and a unique_ptr cannot be copied.
    return std::move(opened.store);
}

} // namespace

int RunDb(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("db");
    // The emptiness test must come first, since front() on an empty vector is undefined. It also
    // guarantees that begin() + 1 below stays within the list.
    if (args.empty() || args.front() != "copy") {
        return UsageError(context, command, "the only subcommand is copy");
    }
    std::string error;
    // Parsing starts after the word "copy", which would otherwise count as a positional argument
    // and be refused below.
    const auto parsed = CliArgs::Parse({args.begin() + 1, args.end()},
                                       CliOptionSpec{{"--from", "--to"}, {}, {}}, error);
    if (!parsed) {
        return UsageError(context, command, error);
    }
    const auto from = parsed->Value("--from");
    const auto to = parsed->Value("--to");
    if (!from || !to || !parsed->Positional().empty()) {
        return UsageError(context, command, "copy needs --from and --to, nothing else");
    }
    // The source is opened first, and the target only if that worked, so a mistyped source does
    // not leave a newly created target folder behind. A missing source also makes target null, so
    // the one test below covers both sides.
    const auto source = OpenSide(context, *from, true);
    const auto target = source ? OpenSide(context, *to, false) : nullptr;
    if (!target) {
        return kExitFailure;
    }
    const store::CopyOutcome outcome =
        store::CopyStore(*source, *target, [&](const store::CopyProgress& progress) {
            context.err << progress.table << ": " << progress.done << "/" << progress.total << "\n";
        });
    // Printed before the refusals are checked, so a partly refused copy still reports how many
    // rows arrived, and then ends with the failure status.
    context.out << outcome.rows << " rows copied\n";
    if (outcome.refused > 0) {
        context.err << "corvane-cli db copy: " << outcome.refused
                    << " rows refused by the target (see debug.log)\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
