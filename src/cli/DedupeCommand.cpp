/*
 * Runs the duplicate filter on one column over a chosen scope of records. The options are checked
 * in full before the store is opened, so a usage error touches no data. The count of deleted
 * records goes to context.out, progress and the result sentence to context.err.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliProgress.h"
#include "cli/Commands.h"
#include "cli/ResultSourceArgs.h"
#include "cli/StoreAccess.h"
#include "tools/DuplicateFilter.h"

namespace corvane::cli {

int RunDedupe(CliContext& context, const std::vector<std::string>& args) {
    constexpr std::string_view kCommand = "dedupe";
    const CliCommand& command = *FindCommand(kCommand);
    CliOptionSpec grammar{{"--field"}, {}, {}};
    AddRecordScopeOptions(grammar);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const auto field = parsed->Value("--field");
    const auto scope = ChosenRecordScope(*parsed, problem);
    // A failed scope has put its reason in problem; otherwise the fixed text covers a missing
    // --field or stray words.
    if (!field || !scope || !parsed->Positional().empty()) {
        return UsageError(context, command,
                          scope ? "needs --field COLUMN and no other words" : problem);
    }
    return GuardedRun(context, kCommand, [&] {
        const auto store = OpenStoreForCli(context);
        if (!store) {
            return kExitFailure;
        }
        tools::DuplicateFilterOutcome outcome;
        {
            // The inner block destroys the progress object before the result is written to the
            // same stream.
            CliProgress progress(context.err);
            outcome = tools::RunDuplicateFilter(store->Main(), store->Cominfo(), *field, *scope,
                                                progress.Fn());
        }
        context.out << outcome.deleted << '\n';
        context.err << tools::DuplicateFilterResultText(outcome.deleted) << '\n';
        return kExitOk;
    });
}

} // namespace corvane::cli
